#include "engine/extensions/footnotes/HtmlFootnoteLinkRenderer.h"

#include "engine/extensions/footnotes/Footnote.h"

namespace Zarodor::Extensions::Footnotes {

void HtmlFootnoteLinkRenderer::Write(Renderers::HtmlRenderer& renderer, FootnoteLink& link) {
  if (!renderer.EnableHtmlForInline) return;
  const std::string order = std::to_string(link.Footnote->Order);
  const std::string index = std::to_string(link.Index);
  if (link.IsBackLink) {
    renderer.Write("<a href=\"#fnref:" + index + "\" class=\"" + BackLinkClass + "\">" +
                   BackLinkString + "</a>");
    return;
  }
  renderer.Write("<a id=\"fnref:");
  if (link.Index == 0 && renderer.CanDefer()) {
    // Numbered once the whole document is done; the link lives as long as the document.
    renderer.WriteDeferred(
        [&link](Renderers::HtmlRenderer& later) { later.Write(std::to_string(link.Index)); });
  } else {
    renderer.Write(index);
  }
  renderer.Write("\" href=\"#fn:" + order + "\" class=\"" + FootnoteLinkClass + "\"><sup>" + order +
                 "</sup></a>");
}

}  // namespace Zarodor::Extensions::Footnotes
