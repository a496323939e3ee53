/*
 * Writes a TaskList node as three characters, with a capital X when checked, whatever letter the
 * source had.
 */
#include "engine/extensions/tasklists/NormalizeTaskListRenderer.h"

namespace Zarodor::Extensions::TaskLists {

void NormalizeTaskListRenderer::Write(Renderers::Normalize::NormalizeRenderer& renderer,
                                      TaskList& taskList) {
  renderer.Write('[').Write(taskList.IsChecked ? 'X' : ' ').Write(']');
}

}  // namespace Zarodor::Extensions::TaskLists
