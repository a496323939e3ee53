#pragma once

#include <string_view>

#include "engine/helpers/Arena.h"
#include "engine/syntax/inlines/LeafInline.h"

namespace Zarodor::Syntax::Inlines {

/// Raw inline HTML.
class HtmlInline : public LeafInline {
 public:
  /// The stored kind of this class's nodes (see `NodeType`).
  static constexpr Syntax::NodeType ClassNodeType = Syntax::NodeType::HtmlInline;

  HtmlInline() noexcept { SetNodeType(ClassNodeType); }
  explicit HtmlInline(std::string_view tag) noexcept : Tag(tag) { SetNodeType(ClassNodeType); }

  /// The raw HTML as written.
  std::string_view Tag;
};

}  // namespace Zarodor::Syntax::Inlines

// Holds only views and tree links (its store, if any, is the arena's): the arena need not run
// its destructor.
template <>
inline constexpr bool Zarodor::Helpers::ArenaSkipsDestructor<Zarodor::Syntax::Inlines::HtmlInline> =
    true;
