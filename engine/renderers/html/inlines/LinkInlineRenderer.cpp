#include "engine/renderers/html/inlines/LinkInlineRenderer.h"

#include <optional>
#include <string>
#include <string_view>

#include "engine/renderers/html/inlines/RelAttribute.h"

namespace Zarodor::Renderers::Html::Inlines {

namespace {

// The URL a link's computed URL gives (when there is one and it gives a value), else `url`.
void WriteUrl(HtmlRenderer& renderer, const Syntax::Inlines::LinkInline::GetUrlDelegate* getUrl,
              std::string_view url) {
  std::optional<std::string> dynamicUrl;
  if (getUrl != nullptr) dynamicUrl = (*getUrl)();
  renderer.WriteEscapeUrl(dynamicUrl.has_value() ? std::string_view(*dynamicUrl) : url);
}

}  // namespace

void LinkInlineRenderer::Write(HtmlRenderer& renderer, Syntax::Inlines::LinkInline& link) {
  const bool inlineTags = renderer.EnableHtmlForInline;
  if (inlineTags) {
    // A property of the node's attributes named like an attribute written here replaces it.
    if (HtmlRenderer::AttributesReplace(link, link.IsImage ? "src" : "href")) {
      renderer.Write(link.IsImage ? std::string_view("<img") : std::string_view("<a"));
    } else {
      renderer.Write(link.IsImage ? std::string_view("<img src=\"")
                                  : std::string_view("<a href=\""));
      if (link.GetDynamicUrl != nullptr && renderer.CanDefer()) {
        // A computed URL may depend on blocks not written yet (a heading further down): it is
        // read once the whole document is done, as a document rendered whole would read it.
        renderer.WriteDeferred([getUrl = link.GetDynamicUrl, url = std::string(link.Url)](
                                   HtmlRenderer& later) { WriteUrl(later, getUrl, url); });
      } else {
        WriteUrl(renderer, link.GetDynamicUrl, link.Url);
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
