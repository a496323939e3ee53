#pragma once

#include <string_view>

#include "engine/helpers/SizeIs.h"
#include "engine/helpers/StringSlice.h"
#include "engine/syntax/LeafBlock.h"
#include "engine/syntax/SourceSpan.h"

namespace Zarodor::Extensions::Abbreviations {

/// One definition `*[LABEL]: text`. Kept in the document's data, never in the tree.
class Abbreviation final : public Syntax::LeafBlock {
 public:
  explicit Abbreviation(Parsers::BlockParser* parser) noexcept : LeafBlock(parser) {}

  /// The label as read: a view of the source, or of a copy in the document's arena where the
  /// label differs from its source text (white space collapsed). It must live as long as the
  /// abbreviation is used.
  std::string_view Label;
  Syntax::SourceSpan LabelSpan;
  /// The definition text, trimmed (a slice of the source).
  Helpers::StringSlice Text;
};

}  // namespace Zarodor::Extensions::Abbreviations

// Holds only views and numbers besides its leaf: a definition costs no destructor record. A new
// member anywhere in the class chain changes the size checked here: make sure it owns nothing,
// then update it.
static_assert(
    Zarodor::Helpers::SizeIs<sizeof(Zarodor::Extensions::Abbreviations::Abbreviation), 144>());
template <>
inline constexpr bool
    Zarodor::Helpers::ArenaSkipsDestructor<Zarodor::Extensions::Abbreviations::Abbreviation> = true;
