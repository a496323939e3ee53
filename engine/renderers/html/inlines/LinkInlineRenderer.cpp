#include "engine/renderers/html/inlines/LinkInlineRenderer.h"

#include <string_view>

#include "engine/renderers/html/inlines/RelAttribute.h"

namespace Zarodor::Renderers::Html::Inlines {

void LinkInlineRenderer::Write(HtmlRenderer& renderer, Syntax::Inlines::LinkInline& link) {
  const bool inlineTags = renderer.EnableHtmlForInline;
  if (inlineTags) {
    renderer.Write(link.IsImage ? std::string_view("<img src=\"") : std::string_view("<a href=\""));
    std::optional<std::string> dynamicUrl;
    if (link.GetDynamicUrl != nullptr) dynamicUrl = (*link.GetDynamicUrl)();
    if (dynamicUrl.has_value()) {
      renderer.WriteEscapeUrl(*dynamicUrl);
    } else {
      renderer.WriteEscapeUrl(link.Url);
    }
    renderer.Write('"').WriteAttributes(link);
  }

  if (link.IsImage) {
    if (inlineTags) renderer.Write(" alt=\"");
    {
      // The alternative text is the description's plain text: no tags inside the attribute.
      HtmlRenderer::SwitchGuard plainText(renderer.EnableHtmlForInline, false);
      renderer.WriteChildren(&link);
    }
    if (inlineTags) renderer.Write('"');
  }

  if (inlineTags && link.Title.has_value() && !link.Title->empty()) {
    renderer.Write(" title=\"").WriteEscape(*link.Title).Write('"');
  }

  if (link.IsImage) {
    if (inlineTags) renderer.Write(" />");
    return;
  }

  if (inlineTags) {
    if (HasRelText(Rel)) renderer.Write(" rel=\"").Write(*Rel).Write('"');
    renderer.Write('>');
  }
  renderer.WriteChildren(&link);
  if (inlineTags) renderer.Write("</a>");
}

IMarkdownObjectRenderer::WriteFunction LinkInlineRenderer::GetWriteFunction() const noexcept {
  return OwnWriteFunction(*this);
}

}  // namespace Zarodor::Renderers::Html::Inlines
