#include "engine/renderers/html/inlines/LinkInlineRenderer.h"

#include <string_view>

#include "engine/renderers/html/inlines/RelAttribute.h"

namespace Zarodor::Renderers::Html::Inlines {

void LinkInlineRenderer::Write(HtmlRenderer& renderer, Syntax::Inlines::LinkInline& link) {
  const bool inlineTags = renderer.EnableHtmlForInline;
  if (inlineTags) {
    // A property of the node's attributes named like an attribute written here replaces it.
    if (HtmlRenderer::AttributesReplace(link, link.IsImage ? "src" : "href")) {
      renderer.Write(link.IsImage ? std::string_view("<img") : std::string_view("<a"));
    } else {
      renderer.Write(link.IsImage ? std::string_view("<img src=\"")
                                  : std::string_view("<a href=\""));
      std::optional<std::string> dynamicUrl;
      if (link.GetDynamicUrl != nullptr) dynamicUrl = (*link.GetDynamicUrl)();
      if (dynamicUrl.has_value()) {
        renderer.WriteEscapeUrl(*dynamicUrl);
      } else {
        renderer.WriteEscapeUrl(link.Url);
      }
      renderer.Write('"');
    }
    renderer.WriteAttributes(link);
  }

  if (link.IsImage && !(inlineTags && HtmlRenderer::AttributesReplace(link, "alt"))) {
    if (inlineTags) renderer.Write(" alt=\"");
    {
      // The alternative text is the description's plain text: no tags inside the attribute.
      HtmlRenderer::SwitchGuard plainText(renderer.EnableHtmlForInline, false);
      renderer.WriteChildren(&link);
    }
    if (inlineTags) renderer.Write('"');
  }

  if (inlineTags && link.Title.has_value() && !link.Title->empty() &&
      !HtmlRenderer::AttributesReplace(link, "title")) {
    renderer.Write(" title=\"").WriteEscape(*link.Title).Write('"');
  }

  if (link.IsImage) {
    if (inlineTags) renderer.Write(" />");
    return;
  }

  if (inlineTags) {
    if (HasRelText(Rel) && !HtmlRenderer::AttributesReplace(link, "rel")) {
      renderer.Write(" rel=\"").Write(*Rel).Write('"');
    }
    renderer.Write('>');
  }
  renderer.WriteChildren(&link);
  if (inlineTags) renderer.Write("</a>");
}

IMarkdownObjectRenderer::WriteFunction LinkInlineRenderer::GetWriteFunction() const noexcept {
  return OwnWriteFunction(*this);
}

}  // namespace Zarodor::Renderers::Html::Inlines
