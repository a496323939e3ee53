#pragma once

// Folds a non-ASCII character to a plain ASCII look-alike ("é" to "e", "ﬁ" to "fi", "½" to
// "12"), for ASCII-only heading identifiers.

#include <string_view>

namespace Zarodor::Helpers {

class CharNormalizer {
 public:
  CharNormalizer() = delete;

  // The ASCII folding of a code point: 1 to 5 ASCII characters of static storage, or an empty
  // view with a null data() when c is below U+00A0 (ASCII and the C1 controls need none) or has
  // no folding.
  static std::string_view ConvertToAscii(char32_t c) noexcept;
};

}  // namespace Zarodor::Helpers
