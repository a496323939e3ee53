#pragma once

#include <string>

#include "engine/helpers/StringSlice.h"
#include "engine/parsers/InlineParser.h"

namespace Zarodor::Extensions::TaskLists {

/// Turns "[ ]", "[x]" and "[X]" in a leaf that is a direct child of a list item into a
/// `TaskList` and puts the classes below on the item and its list.
class TaskListInlineParser : public Parsers::InlineParser {
 public:
  TaskListInlineParser();

  /// The class added to the list holding a task item; empty: none.
  std::string ListClass = "contains-task-list";
  /// The class added to a list item holding a task marker; empty: none.
  std::string ListItemClass = "task-list-item";

  bool Match(Parsers::InlineProcessor& processor, Helpers::StringSlice& slice) override;
};

}  // namespace Zarodor::Extensions::TaskLists
