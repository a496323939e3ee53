#pragma once

#include <string>

#include "engine/extensions/mathematics/MathBlock.h"
#include "engine/parsers/FencedBlockParserBase.h"

namespace Zarodor::Extensions::Mathematics {

/// Math blocks: an opening fence of exactly two '$' with nothing but spaces or tabs after it,
/// content lines kept with all their indentation, and a closing run of at least two '$'.
class MathBlockParser : public Parsers::FencedBlockParserBase<MathBlock> {
 public:
  MathBlockParser();

  /// The class every math block gets; empty: none.
  std::string DefaultClass = "math";

  MathBlock* CreateFencedBlock(Parsers::BlockProcessor& processor) override;

  /// Accepts the opening line only when nothing but spaces and tabs follow the fence.
  static bool NoInfoParser(Parsers::BlockProcessor& processor, Helpers::StringSlice& line,
                           Syntax::IFencedBlock& fenced, char openingCharacter);
};

}  // namespace Zarodor::Extensions::Mathematics
