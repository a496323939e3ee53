#pragma once

#include <string>
#include <string_view>

#include "engine/helpers/Arena.h"
#include "engine/syntax/inlines/LeafInline.h"

namespace Zarodor::Syntax::Inlines {

/// An autolink ("<https://example.com>" or "<me@example.com>").
class AutolinkInline : public LeafInline {
 public:
  /// The stored kind of this class's nodes (see `NodeType`).
  static constexpr Syntax::NodeType ClassNodeType = Syntax::NodeType::AutolinkInline;

  AutolinkInline() noexcept { SetNodeType(ClassNodeType); }
  explicit AutolinkInline(std::string_view url) noexcept : Url(url) { SetNodeType(ClassNodeType); }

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
