/*
 * A tree node for one occurrence, pointing to its definition's block without owning it, so
 * occurrences of a label can share one.
 */
#pragma once

#include "engine/syntax/inlines/Inline.h"

namespace Zarodor::Extensions::Abbreviations {

class Abbreviation;

/// An occurrence of a defined abbreviation in running text.
class AbbreviationInline final : public Syntax::Inlines::Inline {
 public:
  explicit AbbreviationInline(Abbreviations::Abbreviation* abbreviation) noexcept
      : Abbreviation(abbreviation) {}

  // The type needs its namespace here, since the member hides the class name.
  Abbreviations::Abbreviation* Abbreviation;
};

}  // namespace Zarodor::Extensions::Abbreviations

template <>
inline constexpr bool
    Zarodor::Helpers::ArenaSkipsDestructor<Zarodor::Extensions::Abbreviations::AbbreviationInline> =
        true;
