#include "engine/renderers/html/inlines/LineBreakInlineRenderer.h"

#include "engine/syntax/inlines/ContainerInline.h"

namespace Zarodor::Renderers::Html::Inlines {

void LineBreakInlineRenderer::Write(HtmlRenderer& renderer,
                                    Syntax::Inlines::LineBreakInline& lineBreak) {
  // A break that ends the leaf's text writes nothing; one that ends a link or emphasis does.
  const Syntax::Inlines::ContainerInline* parent = lineBreak.Parent();
  if (renderer.IsLastInContainer && (parent == nullptr || parent->Parent() == nullptr)) return;
  if (renderer.EnableHtmlForInline && (lineBreak.IsHard || RenderAsHardlineBreak)) {
    renderer.WriteLine("<br />");
  }
  renderer.EnsureLine();
}

IMarkdownObjectRenderer::WriteFunction LineBreakInlineRenderer::GetWriteFunction() const noexcept {
  return OwnWriteFunction(*this);
}

}  // namespace Zarodor::Renderers::Html::Inlines
