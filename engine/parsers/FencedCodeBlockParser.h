#pragma once

#include "engine/parsers/FencedBlockParserBase.h"
#include "engine/syntax/FencedCodeBlock.h"

namespace Zarodor::Parsers {

/// Code fences of backticks or '~'. The info word becomes the class "language-" + word of the
/// block; content lines lose as much indentation as the opening fence had.
class FencedCodeBlockParser : public FencedBlockParserBase<Syntax::FencedCodeBlock> {
 public:
  FencedCodeBlockParser();

  Syntax::FencedCodeBlock* CreateFencedBlock(BlockProcessor& processor) override;
  BlockState TryContinue(BlockProcessor& processor, Syntax::Block& block) override;

 private:
  /// The continue step of a line that may close the fence or whose indent is to be removed.
  BlockState ContinueLine(BlockProcessor& processor, Syntax::FencedCodeBlock& fenced);
};

}  // namespace Zarodor::Parsers
