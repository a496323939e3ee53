#pragma once

#include "engine/renderers/html/HtmlObjectRenderer.h"
#include "engine/syntax/ListBlock.h"

namespace Zarodor::Renderers::Html {

/// Writes bullet and ordered lists; the items of a tight list get implicit paragraphs.
class ListRenderer : public HtmlObjectRenderer<Syntax::ListBlock> {
 public:
  void Write(HtmlRenderer& renderer, Syntax::ListBlock& list) override;
  WriteFunction GetWriteFunction() const noexcept override;
};

}  // namespace Zarodor::Renderers::Html
