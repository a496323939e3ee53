#pragma once

#include "engine/parsers/BlockParser.h"

namespace Zarodor::Syntax {
class CodeBlock;
}  // namespace Zarodor::Syntax

namespace Zarodor::Parsers {

/// Code indented by four or more columns. It cannot interrupt a paragraph; blank lines inside
/// stay in the block, blank lines at its end are removed.
class IndentedCodeBlockParser : public BlockParser {
 public:
  IndentedCodeBlockParser() = default;

  bool CanInterrupt(BlockProcessor& processor, Syntax::Block& block) override;
  BlockState TryOpen(BlockProcessor& processor) override;
  BlockState TryContinue(BlockProcessor& processor, Syntax::Block& block) override;
  bool Close(BlockProcessor& processor, Syntax::Block& block) override;

 private:
  static BlockState ContinueCode(BlockProcessor& processor, Syntax::CodeBlock* block);
  /// The open step of a line indented enough.
  BlockState OpenCode(BlockProcessor& processor);
};

}  // namespace Zarodor::Parsers
