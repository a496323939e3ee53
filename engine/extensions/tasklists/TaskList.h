#pragma once

#include "engine/syntax/inlines/LeafInline.h"

namespace Zarodor::Extensions::TaskLists {

/// A task marker ("[ ]", "[x]" or "[X]") inside a list item.
class TaskList : public Syntax::Inlines::LeafInline {
 public:
  /// True for the markers with x or X.
  bool IsChecked = false;
};

}  // namespace Zarodor::Extensions::TaskLists

// Holds only a flag and tree links: the arena need not run its destructor.
template <>
inline constexpr bool
    Zarodor::Helpers::ArenaSkipsDestructor<Zarodor::Extensions::TaskLists::TaskList> = true;
