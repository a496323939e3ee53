#pragma once

#include <cstdint>
#include <string_view>

#include "engine/helpers/Arena.h"
#include "engine/helpers/SizeIs.h"
#include "engine/helpers/StringSlice.h"
#include "engine/syntax/inlines/LeafInline.h"

namespace Zarodor::Extensions::Mathematics {

/// A formula between '$' or "$$" delimiters in inline text.
class MathInline : public Syntax::Inlines::LeafInline {
 public:
  /// Always '$'.
  char Delimiter = '$';
  /// The length of the opening run: 1 or 2. One byte, so that it and `Delimiter` fit in the
  /// padding after the inline's own fields.
  std::uint8_t DelimiterCount = 0;
  /// The formula without its delimiters and without the spaces next to them.
  Helpers::StringSlice Content;
  /// The class written before any the node's attribute set holds: the parser's default class,
  /// kept in the document once per parse (an attribute set per formula would cost a few hundred
  /// bytes each); null for none.
  const std::string_view* DefaultClass = nullptr;
};

}  // namespace Zarodor::Extensions::Mathematics

// Holds a slice, a view of the document's memory and tree links: the arena need not run its
// destructor. A formula costs this much of its paragraph's memory until the paragraph is written:
// a new member changes the size checked here.
static_assert(Zarodor::Helpers::SizeIs<sizeof(Zarodor::Extensions::Mathematics::MathInline), 88>());
template <>
inline constexpr bool
    Zarodor::Helpers::ArenaSkipsDestructor<Zarodor::Extensions::Mathematics::MathInline> = true;
