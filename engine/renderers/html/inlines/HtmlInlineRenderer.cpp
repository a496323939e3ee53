#include "engine/renderers/html/inlines/HtmlInlineRenderer.h"

namespace Zarodor::Renderers::Html::Inlines {

void HtmlInlineRenderer::Write(HtmlRenderer& renderer, Syntax::Inlines::HtmlInline& html) {
  if (renderer.EnableHtmlForInline) renderer.Write(html.Tag);
}

}  // namespace Zarodor::Renderers::Html::Inlines
