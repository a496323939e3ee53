/*
 * Writes an autolink whose address serves twice: URL-escaped in the href and HTML-escaped as the
 * visible text. With inline tags off only the text remains.
 */
#include "engine/renderers/html/inlines/AutolinkInlineRenderer.h"

#include "engine/renderers/html/inlines/RelAttribute.h"

namespace Zarodor::Renderers::Html::Inlines {

void AutolinkInlineRenderer::Write(HtmlRenderer& renderer, Syntax::Inlines::AutolinkInline& link) {
  if (renderer.EnableHtmlForInline) {
    // A property of the node's attributes named like an attribute written here replaces it.
    if (HtmlRenderer::AttributesReplace(link, "href")) {
      // The tag stays open without an href because WriteAttributes below supplies the node's own.
      renderer.Write("<a");
    } else {
      renderer.Write("<a href=\"");
      // Only the href gets the scheme; the visible text stays the bare address.
      if (link.IsEmail) renderer.Write("mailto:");
      renderer.WriteEscapeUrl(link.Url).Write('"');
    }
    renderer.WriteAttributes(link);
    if (!link.IsEmail && HasRelText(Rel) && !HtmlRenderer::AttributesReplace(link, "rel")) {
      renderer.Write(" rel=\"").Write(*Rel).Write('"');
    }
    renderer.Write('>');
  }
  renderer.WriteEscape(link.Url);
  if (renderer.EnableHtmlForInline) renderer.Write("</a>");
}

IMarkdownObjectRenderer::WriteFunction AutolinkInlineRenderer::GetWriteFunction() const noexcept {
  return OwnWriteFunction(*this);
}

}  // namespace Zarodor::Renderers::Html::Inlines
