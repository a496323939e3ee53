#pragma once

#include "engine/helpers/Arena.h"
#include "engine/helpers/StringSlice.h"
#include "engine/syntax/inlines/LeafInline.h"

namespace Zarodor::Syntax::Inlines {

/// A character reference ("&amp;", "&#35;").
class HtmlEntityInline : public LeafInline {
 public:
  /// The stored kind of this class's nodes (see `NodeType`).
  static constexpr Syntax::NodeType ClassNodeType = Syntax::NodeType::HtmlEntityInline;

  HtmlEntityInline() noexcept { SetNodeType(ClassNodeType); }

  /// The reference as written.
  Helpers::StringSlice Raw;
  /// The decoded characters.
  Helpers::StringSlice Transcoded;
};

}  // namespace Zarodor::Syntax::Inlines

// Holds only views and tree links (its store, if any, is the arena's): the arena need not run
// its destructor.
template <>
inline constexpr bool
    Zarodor::Helpers::ArenaSkipsDestructor<Zarodor::Syntax::Inlines::HtmlEntityInline> = true;
