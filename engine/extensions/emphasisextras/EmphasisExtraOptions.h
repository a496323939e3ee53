#pragma once

#include <cstdint>

#include "engine/helpers/FlagEnum.h"

namespace Zarodor::Extensions::EmphasisExtras {

/// Which emphasis kinds the emphasis-extras family adds (flags).
enum class EmphasisExtraOptions : std::uint32_t {
  None = 0,
  /// "~~a~~" as del.
  Strikethrough = 1,
  /// "~a~" as sub.
  Subscript = 2,
  /// "^a^" as sup.
  Superscript = 4,
  /// "++a++" as ins.
  Inserted = 8,
  /// "==a==" as mark.
  Marked = 16,
  /// All five kinds.
  Default = Strikethrough | Subscript | Superscript | Inserted | Marked,
};

}  // namespace Zarodor::Extensions::EmphasisExtras

template <>
inline constexpr bool
    Zarodor::Helpers::IsFlagEnum<Zarodor::Extensions::EmphasisExtras::EmphasisExtraOptions> = true;

namespace Zarodor::Extensions::EmphasisExtras {
using Helpers::HasFlag;
using Helpers::operator|;
}  // namespace Zarodor::Extensions::EmphasisExtras
