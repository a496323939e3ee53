/*
 * Writes a list as an ol or ul element with one li per child, and sets the implicit paragraph
 * switch that ParagraphRenderer reads while an item's children are written. With block tags off,
 * only the children's output remains, each item starting on its own line.
 */
#include "engine/renderers/html/ListRenderer.h"

#include <typeinfo>

#include "engine/syntax/ListItemBlock.h"

namespace Zarodor::Renderers::Html {

void ListRenderer::Write(HtmlRenderer& renderer, Syntax::ListBlock& list) {
  renderer.EnsureLine();
  if (renderer.EnableHtmlForBlock) {
    if (list.IsOrdered) {
      renderer.Write("<ol");
      // A property of the list's attributes named like an attribute written here replaces it.
      if (list.BulletType != '1' && !HtmlRenderer::AttributesReplace(list, "type")) {
        renderer.Write(" type=\"").Write(list.BulletType).Write('"');
      }
      // The start is compared as text: "1" or an absent start adds nothing, while "3" gives
      // start="3".
      if (list.OrderedStart.has_value() && *list.OrderedStart != "1" &&
          !HtmlRenderer::AttributesReplace(list, "start")) {
        renderer.Write(" start=\"").Write(*list.OrderedStart).Write('"');
      }
      renderer.WriteAttributes(list).WriteLine('>');
    } else {
      renderer.Write("<ul").WriteAttributes(list).WriteLine('>');
    }
  }

  for (int i = 0; i < list.Count(); ++i) {
    // The cast below is valid only for this node type, so another child throws before its li is
    // opened.
    if (list[i]->GetNodeType() != Syntax::NodeType::ListItemBlock) throw std::bad_cast();
    auto* item = static_cast<Syntax::ListItemBlock*>(list[i]);
    // Set from this list's own looseness, so a loose list nested in a tight one gets its p tags
    // back.
    HtmlRenderer::SwitchGuard implicitParagraph(renderer.ImplicitParagraph, !list.IsLoose);
    renderer.EnsureLine();
    if (renderer.EnableHtmlForBlock) {
      renderer.Write("<li").WriteAttributes(*item).Write('>');
    }
    renderer.WriteChildren(item);
    if (renderer.EnableHtmlForBlock) renderer.WriteLine("</li>");
    // Without block tags no closing tag has ended the line, so this keeps the next item from
    // joining the text.
    renderer.EnsureLine();
  }

  if (renderer.EnableHtmlForBlock) renderer.WriteLine(list.IsOrdered ? "</ol>" : "</ul>");
  renderer.EnsureLine();
}

IMarkdownObjectRenderer::WriteFunction ListRenderer::GetWriteFunction() const noexcept {
  return OwnWriteFunction(*this);
}

}  // namespace Zarodor::Renderers::Html
