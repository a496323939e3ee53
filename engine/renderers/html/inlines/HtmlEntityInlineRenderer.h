#pragma once

#include "engine/renderers/html/HtmlObjectRenderer.h"
#include "engine/syntax/inlines/HtmlEntityInline.h"

namespace Zarodor::Renderers::Html::Inlines {

/// Writes the decoded characters of a character reference, escaped again.
class HtmlEntityInlineRenderer : public HtmlObjectRenderer<Syntax::Inlines::HtmlEntityInline> {
 public:
  void Write(HtmlRenderer& renderer, Syntax::Inlines::HtmlEntityInline& entity) override;
  WriteFunction GetWriteFunction() const noexcept override;
};

}  // namespace Zarodor::Renderers::Html::Inlines
