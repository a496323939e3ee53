#pragma once

#include <string_view>

#include "engine/helpers/Arena.h"
#include "engine/syntax/inlines/LeafInline.h"

namespace Zarodor::Syntax::Inlines {

/// Raw inline HTML.
class HtmlInline : public LeafInline {
 public:
  HtmlInline() noexcept { SetNodeType(Syntax::NodeType::HtmlInline); }
  explicit HtmlInline(std::string_view tag) noexcept : Tag(tag) {
    SetNodeType(Syntax::NodeType::HtmlInline);
  }

  /// The raw HTML as written.
  std::string_view Tag;
};

}  // namespace Zarodor::Syntax::Inlines

// Holds only views and tree links (its store, if any, is the arena's): the arena need not run
// its destructor.
template <>
inline constexpr bool Zarodor::Helpers::ArenaSkipsDestructor<Zarodor::Syntax::Inlines::HtmlInline> =
    true;
