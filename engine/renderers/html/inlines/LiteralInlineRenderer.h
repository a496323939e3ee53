/*
 * Declares the object renderer for literal nodes, whose text goes through the renderer's HTML
 * escaping unless that switch is off.
 */
#pragma once

#include "engine/renderers/html/HtmlObjectRenderer.h"
#include "engine/syntax/inlines/LiteralInline.h"

namespace Zarodor::Renderers::Html::Inlines {

/// Writes plain text, escaped.
class LiteralInlineRenderer : public HtmlObjectRenderer<Syntax::Inlines::LiteralInline> {
 public:
  void Write(HtmlRenderer& renderer, Syntax::Inlines::LiteralInline& literal) override;
  WriteFunction GetWriteFunction() const noexcept override;
};

}  // namespace Zarodor::Renderers::Html::Inlines
