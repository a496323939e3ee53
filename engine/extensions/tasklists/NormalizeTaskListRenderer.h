#pragma once

#include "engine/extensions/tasklists/TaskList.h"
#include "engine/renderers/normalize/NormalizeObjectRenderer.h"

namespace Zarodor::Extensions::TaskLists {

/// Writes a task marker back as "[X]" or "[ ]".
class NormalizeTaskListRenderer : public Renderers::Normalize::NormalizeObjectRenderer<TaskList> {
 public:
  void Write(Renderers::Normalize::NormalizeRenderer& renderer, TaskList& taskList) override;
};

}  // namespace Zarodor::Extensions::TaskLists
