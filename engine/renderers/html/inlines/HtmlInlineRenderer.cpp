#include "engine/renderers/html/inlines/HtmlInlineRenderer.h"

namespace Zarodor::Renderers::Html::Inlines {

void HtmlInlineRenderer::Write(HtmlRenderer& renderer, Syntax::Inlines::HtmlInline& html) {
  if (renderer.EnableHtmlForInline) renderer.Write(html.Tag);
}

IMarkdownObjectRenderer::WriteFunction HtmlInlineRenderer::GetWriteFunction() const noexcept {
  return OwnWriteFunction(*this);
}

}  // namespace Zarodor::Renderers::Html::Inlines
