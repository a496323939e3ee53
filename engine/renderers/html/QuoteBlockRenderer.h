#pragma once

#include "engine/renderers/html/HtmlObjectRenderer.h"
#include "engine/syntax/QuoteBlock.h"

namespace Zarodor::Renderers::Html {

/// Writes a block quote; paragraphs inside it always get their p tags.
class QuoteBlockRenderer : public HtmlObjectRenderer<Syntax::QuoteBlock> {
 public:
  void Write(HtmlRenderer& renderer, Syntax::QuoteBlock& quote) override;
  WriteFunction GetWriteFunction() const noexcept override;
};

}  // namespace Zarodor::Renderers::Html
