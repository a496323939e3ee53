/*
 * Writes the group's footnotes in their stored order, wrapped in list markup when block HTML is
 * enabled and as bare children when it is not.
 */
#include "engine/extensions/footnotes/HtmlFootnoteGroupRenderer.h"

#include "engine/extensions/footnotes/Footnote.h"
#include "engine/syntax/TypeTest.h"

namespace Zarodor::Extensions::Footnotes {

void HtmlFootnoteGroupRenderer::Write(Renderers::HtmlRenderer& renderer, FootnoteGroup& group) {
  // A group whose notes were all dropped (none referenced) writes nothing: no stray rule.
  if (group.Count() == 0) return;
  const bool tags = renderer.EnableHtmlForBlock;
  renderer.EnsureLine();
  if (tags) {
    renderer.WriteLine("<div class=\"" + GroupClass + "\">");
    renderer.WriteLine("<hr />");
    renderer.WriteLine("<ol>");
  }
  for (Syntax::Block* child : group) {
    auto* footnote = Syntax::As<Footnote>(child);
    if (footnote == nullptr) continue;
    // The id must match the "#fn:" target that HtmlFootnoteLinkRenderer builds from the same
    // Order: a footnote with Order 2 gets "fn:2".
    if (tags) renderer.WriteLine("<li id=\"fn:" + std::to_string(footnote->Order) + "\">");
    renderer.WriteChildren(footnote);
    if (tags) renderer.WriteLine("</li>");
  }
  if (tags) {
    renderer.WriteLine("</ol>");
    renderer.WriteLine("</div>");
  }
}

}  // namespace Zarodor::Extensions::Footnotes
