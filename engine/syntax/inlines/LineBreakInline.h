#pragma once

#include "engine/helpers/Arena.h"
#include "engine/helpers/NewLine.h"
#include "engine/syntax/inlines/LeafInline.h"

namespace Zarodor::Syntax::Inlines {

/// A soft or hard line break.
class LineBreakInline : public LeafInline {
 public:
  /// The stored kind of this class's nodes (see `NodeType`).
  static constexpr Syntax::NodeType ClassNodeType = Syntax::NodeType::LineBreakInline;

  LineBreakInline() noexcept { SetNodeType(ClassNodeType); }

  bool IsHard = false;
  /// A hard break written with a backslash.
  bool IsBackslash = false;
  /// The line ending the break stands for.
  Helpers::NewLine NewLine = Helpers::NewLine::None;
};

}  // namespace Zarodor::Syntax::Inlines

// Holds only views and tree links (its store, if any, is the arena's): the arena need not run
// its destructor.
template <>
inline constexpr bool
    Zarodor::Helpers::ArenaSkipsDestructor<Zarodor::Syntax::Inlines::LineBreakInline> = true;
