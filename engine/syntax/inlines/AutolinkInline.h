#pragma once

#include <string>
#include <string_view>

#include "engine/helpers/Arena.h"
#include "engine/syntax/inlines/LeafInline.h"

namespace Zarodor::Syntax::Inlines {

/// An autolink ("<https://example.com>" or "<me@example.com>").
class AutolinkInline : public LeafInline {
 public:
  AutolinkInline() noexcept { SetNodeType(Syntax::NodeType::AutolinkInline); }
  explicit AutolinkInline(std::string_view url) noexcept : Url(url) {
    SetNodeType(Syntax::NodeType::AutolinkInline);
  }

  std::string_view Url;
  bool IsEmail = false;

  std::string ToString() const { return std::string(Url); }
};

}  // namespace Zarodor::Syntax::Inlines

// Holds only views and tree links (its store, if any, is the arena's): the arena need not run
// its destructor.
template <>
inline constexpr bool
    Zarodor::Helpers::ArenaSkipsDestructor<Zarodor::Syntax::Inlines::AutolinkInline> = true;
