#pragma once

#include "engine/helpers/Arena.h"
#include "engine/syntax/inlines/ContainerInline.h"

namespace Zarodor::Syntax::Inlines {

/// Emphasis ("*a*", "__b__", and the extension delimiters).
class EmphasisInline : public ContainerInline {
 public:
  /// The stored kind of this class's nodes (see `NodeType`).
  static constexpr Syntax::NodeType ClassNodeType = Syntax::NodeType::EmphasisInline;

  EmphasisInline() noexcept { SetNodeType(ClassNodeType); }

  /// 1 or 2 for the core delimiters.
  int DelimiterCount = 0;
  char DelimiterChar = '\0';
};

}  // namespace Zarodor::Syntax::Inlines

// Holds only views and tree links (its store, if any, is the arena's): the arena need not run
// its destructor.
template <>
inline constexpr bool
    Zarodor::Helpers::ArenaSkipsDestructor<Zarodor::Syntax::Inlines::EmphasisInline> = true;
