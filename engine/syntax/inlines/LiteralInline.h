#pragma once

#include <string>
#include <string_view>

#include "engine/helpers/Arena.h"
#include "engine/helpers/StringSlice.h"
#include "engine/syntax/inlines/LeafInline.h"

namespace Zarodor::Syntax::Inlines {

/// Plain text. The content is a slice of a text that must live as long as the document (the
/// source, or a string in the document's arena).
///
/// The most common node by far: its slice (byte-aligned) starts in the padding at the end of
/// `Inline`, so the whole node takes 80 bytes.
class LiteralInline : public LeafInline {
 public:
  /// The stored kind of this class's nodes (see `NodeType`).
  static constexpr Syntax::NodeType ClassNodeType = Syntax::NodeType::LiteralInline;

  LiteralInline() noexcept { SetNodeType(ClassNodeType); }
  explicit LiteralInline(const Helpers::StringSlice& content) noexcept : Content(content) {
    SetNodeType(ClassNodeType);
  }
  /// Content spans the whole text (start 0, end length - 1, no line ending).
  explicit LiteralInline(std::string_view text) noexcept : Content(text) {
    SetNodeType(ClassNodeType);
  }

  Helpers::StringSlice Content;

  std::string ToString() const { return Content.ToString(); }
};

}  // namespace Zarodor::Syntax::Inlines

// Holds only views and tree links (its store, if any, is the arena's): the arena need not run
// its destructor.
template <>
inline constexpr bool
    Zarodor::Helpers::ArenaSkipsDestructor<Zarodor::Syntax::Inlines::LiteralInline> = true;
