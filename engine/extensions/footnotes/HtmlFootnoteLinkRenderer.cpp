#include "engine/extensions/footnotes/HtmlFootnoteLinkRenderer.h"

#include <charconv>
#include <string_view>

#include "engine/extensions/footnotes/Footnote.h"

namespace Zarodor::Extensions::Footnotes {

namespace {

// A number's digits, written from a small buffer: a link costs no string. The buffer is larger
// than any int needs, so the compiler can see the short-copy path never runs past it.
void WriteNumber(Renderers::HtmlRenderer& renderer, int number) {
  char digits[32];
  const char* const end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  renderer.Write(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

}  // namespace

void HtmlFootnoteLinkRenderer::Write(Renderers::HtmlRenderer& renderer, FootnoteLink& link) {
  if (!renderer.EnableHtmlForInline) return;
  if (link.IsBackLink) {
    renderer.Write("<a href=\"#fnref:");
    WriteNumber(renderer, link.Index);
    renderer.Write("\" class=\"")
        .Write(BackLinkClass)
        .Write("\">")
        .Write(BackLinkString)
        .Write("</a>");
    return;
  }
  renderer.Write("<a id=\"fnref:");
  if (link.Index == 0 && renderer.CanDefer()) {
    // Numbered once the whole document is done; the link lives as long as the document.
    renderer.WriteDeferred(
        [&link](Renderers::HtmlRenderer& later) { WriteNumber(later, link.Index); });
  } else {
    WriteNumber(renderer, link.Index);
  }
  const int order = link.Footnote->Order;
  renderer.Write("\" href=\"#fn:");
  WriteNumber(renderer, order);
  renderer.Write("\" class=\"").Write(FootnoteLinkClass).Write("\"><sup>");
  WriteNumber(renderer, order);
  renderer.Write("</sup></a>");
}

}  // namespace Zarodor::Extensions::Footnotes
