#pragma once

#include "engine/renderers/html/HtmlObjectRenderer.h"
#include "engine/syntax/inlines/LineBreakInline.h"

namespace Zarodor::Renderers::Html::Inlines {

/// Writes a soft break as a line end and a hard break as "<br />" and a line end; nothing for
/// a break that ends its container.
class LineBreakInlineRenderer : public HtmlObjectRenderer<Syntax::Inlines::LineBreakInline> {
 public:
  /// Every break is written as a hard break.
  bool RenderAsHardlineBreak = false;

  void Write(HtmlRenderer& renderer, Syntax::Inlines::LineBreakInline& lineBreak) override;
  WriteFunction GetWriteFunction() const noexcept override;
};

}  // namespace Zarodor::Renderers::Html::Inlines
