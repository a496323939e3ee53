#pragma once

#include "engine/parsers/BlockParser.h"
#include "engine/parsers/IAttributesParseable.h"

namespace Zarodor::Parsers {

/// Recognises ATX headings: a run of one to six '#' followed by a space, a tab or the end of
/// the line, then the heading text with an optional closing run of '#'.
class HeadingBlockParser : public BlockParser, public IAttributesParseable {
 public:
  HeadingBlockParser();

  /// Largest number of '#' accepted (a longer run than `HeadingBlock::MaxLevel` never is).
  int MaxLeadingCount = 6;

  BlockState TryOpen(BlockProcessor& processor) override;
  bool Close(BlockProcessor& processor, Syntax::Block& block) override;
};

}  // namespace Zarodor::Parsers
