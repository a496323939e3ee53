#pragma once

#include "engine/syntax/LeafBlock.h"

namespace Zarodor::Extensions::Figures {

/// The caption of a figure: the text after its opening or closing fence, parsed as inlines.
class FigureCaption : public Syntax::LeafBlock {
 public:
  explicit FigureCaption(Parsers::BlockParser* parser = nullptr) noexcept : LeafBlock(parser) {
    ProcessInlines = true;
  }
};

}  // namespace Zarodor::Extensions::Figures
