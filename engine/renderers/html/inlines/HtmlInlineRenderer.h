#pragma once

#include "engine/renderers/html/HtmlObjectRenderer.h"
#include "engine/syntax/inlines/HtmlInline.h"

namespace Zarodor::Renderers::Html::Inlines {

/// Writes raw inline HTML as it is; without inline tags nothing, except inside an image's
/// alternative text, which keeps it (its quotation marks escaped).
class HtmlInlineRenderer : public HtmlObjectRenderer<Syntax::Inlines::HtmlInline> {
 public:
  void Write(HtmlRenderer& renderer, Syntax::Inlines::HtmlInline& html) override;
  WriteFunction GetWriteFunction() const noexcept override;
};

}  // namespace Zarodor::Renderers::Html::Inlines
