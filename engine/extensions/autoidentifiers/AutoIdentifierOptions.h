#pragma once

#include <cstdint>

#include "engine/helpers/FlagEnum.h"

namespace Zarodor::Extensions::AutoIdentifiers {

/// What the heading identifiers do, as flags.
enum class AutoIdentifierOptions : std::uint32_t {
  None = 0,
  /// Heading texts become link reference labels that link to the heading.
  HeadingLinkReferences = 1,
  /// Identifiers are folded to ASCII; other characters are dropped.
  AllowOnlyAscii = 2,
  /// Identifiers in the GitHub form.
  GfmStyle = 4,
};

}  // namespace Zarodor::Extensions::AutoIdentifiers

template <>
inline constexpr bool
    Zarodor::Helpers::IsFlagEnum<Zarodor::Extensions::AutoIdentifiers::AutoIdentifierOptions> =
        true;

namespace Zarodor::Extensions::AutoIdentifiers {
using Helpers::HasFlag;
using Helpers::operator|;
}  // namespace Zarodor::Extensions::AutoIdentifiers
