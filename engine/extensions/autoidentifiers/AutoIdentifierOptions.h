#pragma once

#include <cstdint>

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

constexpr AutoIdentifierOptions operator|(AutoIdentifierOptions a, AutoIdentifierOptions b) {
  return static_cast<AutoIdentifierOptions>(static_cast<std::uint32_t>(a) |
                                            static_cast<std::uint32_t>(b));
}

/// Whether every flag of `flag` is set in `options`.
constexpr bool HasFlag(AutoIdentifierOptions options, AutoIdentifierOptions flag) {
  return (static_cast<std::uint32_t>(options) & static_cast<std::uint32_t>(flag)) ==
         static_cast<std::uint32_t>(flag);
}

}  // namespace Zarodor::Extensions::AutoIdentifiers
