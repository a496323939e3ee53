#pragma once

#include "engine/syntax/ContainerBlock.h"
#include "engine/syntax/Event.h"

namespace Zarodor::Extensions::Footnotes {

/// All footnotes of a document; moved to the document's end once the inlines are parsed.
class FootnoteGroup final : public Syntax::ContainerBlock {
 public:
  explicit FootnoteGroup(Parsers::BlockParser* parser) : ContainerBlock(parser) {}

  /// The last order given out; the next referenced footnote gets one more.
  int CurrentOrder = 0;
  /// The document's inline-phase begin subscription that keeps the group to the end.
  Syntax::EventToken InlinesBeginSubscription = 0;
};

}  // namespace Zarodor::Extensions::Footnotes
