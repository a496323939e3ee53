#pragma once

#include "engine/parsers/BlockParser.h"

namespace Zarodor::Syntax {
class QuoteBlock;
}  // namespace Zarodor::Syntax

namespace Zarodor::Parsers {

/// Opens a block quote at a '>' (at most 3 columns of indent) and keeps it open on every line
/// that starts with the same marker.
class QuoteBlockParser : public BlockParser {
 public:
  QuoteBlockParser();

  BlockState TryOpen(BlockProcessor& processor) override;
  BlockState TryContinue(BlockProcessor& processor, Syntax::Block& block) override;

 private:
  // Steps past the marker and the space or tab after it.
  static void SkipMarker(BlockProcessor& processor, Syntax::QuoteBlock& quote);
};

}  // namespace Zarodor::Parsers
