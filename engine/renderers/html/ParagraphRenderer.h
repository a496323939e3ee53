#pragma once

#include "engine/renderers/html/HtmlObjectRenderer.h"
#include "engine/syntax/ParagraphBlock.h"

namespace Zarodor::Renderers::Html {

/// Writes a paragraph in p tags, or only its inline content when `ImplicitParagraph` is set.
class ParagraphRenderer : public HtmlObjectRenderer<Syntax::ParagraphBlock> {
 public:
  void Write(HtmlRenderer& renderer, Syntax::ParagraphBlock& paragraph) override;
  WriteFunction GetWriteFunction() const noexcept override;
};

}  // namespace Zarodor::Renderers::Html
