#include "engine/extensions/tasklists/HtmlTaskListRenderer.h"

namespace Zarodor::Extensions::TaskLists {

void HtmlTaskListRenderer::Write(Renderers::HtmlRenderer& renderer, TaskList& taskList) {
  if (renderer.EnableHtmlForInline) {
    renderer.Write("<input").WriteAttributes(taskList);
    renderer.Write(" disabled=\"disabled\" type=\"checkbox\"");
    if (taskList.IsChecked) renderer.Write(" checked=\"checked\"");
    renderer.Write(" />");
  } else {
    renderer.Write('[').Write(taskList.IsChecked ? 'x' : ' ').Write(']');
  }
}

}  // namespace Zarodor::Extensions::TaskLists
