#include "engine/renderers/html/inlines/AutolinkInlineRenderer.h"

#include "engine/renderers/html/inlines/RelAttribute.h"

namespace Zarodor::Renderers::Html::Inlines {

void AutolinkInlineRenderer::Write(HtmlRenderer& renderer, Syntax::Inlines::AutolinkInline& link) {
  if (renderer.EnableHtmlForInline) {
    renderer.Write("<a href=\"");
    if (link.IsEmail) renderer.Write("mailto:");
    renderer.WriteEscapeUrl(link.Url).Write('"').WriteAttributes(link);
    if (!link.IsEmail && HasRelText(Rel)) renderer.Write(" rel=\"").Write(*Rel).Write('"');
    renderer.Write('>');
  }
  renderer.WriteEscape(link.Url);
  if (renderer.EnableHtmlForInline) renderer.Write("</a>");
}

IMarkdownObjectRenderer::WriteFunction AutolinkInlineRenderer::GetWriteFunction() const noexcept {
  return OwnWriteFunction(*this);
}

}  // namespace Zarodor::Renderers::Html::Inlines
