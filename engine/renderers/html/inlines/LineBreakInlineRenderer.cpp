#include "engine/renderers/html/inlines/LineBreakInlineRenderer.h"

namespace Zarodor::Renderers::Html::Inlines {

void LineBreakInlineRenderer::Write(HtmlRenderer& renderer,
                                    Syntax::Inlines::LineBreakInline& lineBreak) {
  if (renderer.IsLastInContainer) return;
  if (renderer.EnableHtmlForInline && (lineBreak.IsHard || RenderAsHardlineBreak)) {
    renderer.WriteLine("<br />");
  }
  renderer.EnsureLine();
}

IMarkdownObjectRenderer::WriteFunction LineBreakInlineRenderer::GetWriteFunction() const noexcept {
  return OwnWriteFunction(*this);
}

}  // namespace Zarodor::Renderers::Html::Inlines
