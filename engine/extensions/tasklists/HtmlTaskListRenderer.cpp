/*
 * Writes a TaskList node as an input element or, without inline HTML, as three plain characters.
 */
#include "engine/extensions/tasklists/HtmlTaskListRenderer.h"

namespace Zarodor::Extensions::TaskLists {

void HtmlTaskListRenderer::Write(Renderers::HtmlRenderer& renderer, TaskList& taskList) {
  if (renderer.EnableHtmlForInline) {
    // The node's own attributes come first; each fixed one below is left out when the node
    // replaces it, which keeps a name from being written twice.
    renderer.Write("<input").WriteAttributes(taskList);
    // A property of the node's attributes named like one of these replaces it.
    if (!Renderers::HtmlRenderer::AttributesReplace(taskList, "disabled")) {
      renderer.Write(" disabled=\"disabled\"");
    }
    if (!Renderers::HtmlRenderer::AttributesReplace(taskList, "type")) {
      renderer.Write(" type=\"checkbox\"");
    }
    if (taskList.IsChecked && !Renderers::HtmlRenderer::AttributesReplace(taskList, "checked")) {
      renderer.Write(" checked=\"checked\"");
    }
    renderer.Write(" />");
  } else {
    renderer.Write('[').Write(taskList.IsChecked ? 'x' : ' ').Write(']');
  }
}

}  // namespace Zarodor::Extensions::TaskLists
