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
  } else {
    renderer.Write("<a id=\"fnref:" + index + "\" href=\"#fn:" + order + "\" class=\"" +
                   FootnoteLinkClass + "\"><sup>" + order + "</sup></a>");
  }
}

}  // namespace Zarodor::Extensions::Footnotes
