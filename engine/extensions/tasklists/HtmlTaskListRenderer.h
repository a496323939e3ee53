#pragma once

#include "engine/extensions/tasklists/TaskList.h"
#include "engine/renderers/html/HtmlObjectRenderer.h"

namespace Zarodor::Extensions::TaskLists {

/// Writes a task marker as a disabled checkbox, or as "[x]" / "[ ]" when inline HTML is off.
class HtmlTaskListRenderer : public Renderers::Html::HtmlObjectRenderer<TaskList> {
 public:
  void Write(Renderers::HtmlRenderer& renderer, TaskList& taskList) override;
};

}  // namespace Zarodor::Extensions::TaskLists
