#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/helpers/CharHelper.h"

namespace Zarodor::Syntax {

/// Label equality for labels made only of ASCII bytes.
///
/// Full case folding maps every ASCII character to itself except 'A'-'Z', which it lowers, so
/// two such labels are equal exactly when they are equal once 'A'-'Z' are lowered. A label
/// holding any other byte needs its folded key, and may still equal an ASCII one: "K" (U+212A
/// KELVIN SIGN) folds to "k".
class AsciiLabelKey {
 public:
  /// True when every byte of `label` is ASCII (the empty label included).
  static bool Applies(std::string_view label) noexcept {
    const char* p = label.data();
    const std::size_t n = label.size();
    if (n < 8) {
      for (std::size_t i = 0; i < n; ++i) {
        if (static_cast<unsigned char>(p[i]) >= 0x80) return false;
      }
      return true;
    }
    // Whole words, then the word ending at the last byte.
    for (std::size_t i = 0; i + 8 < n; i += 8) {
      if ((Load(p + i) & kHighBits) != 0) return false;
    }
    return (Load(p + n - 8) & kHighBits) == 0;
  }

  /// The key's byte for `c`: 'A'-'Z' lowered, every other byte as it is.
  static constexpr char Fold(char c) noexcept { return Helpers::CharHelper::ToLowerAscii(c); }

  /// `Fold` applied to each of the eight bytes of `word`, all of which must be below 0x80.
  static constexpr std::uint64_t FoldWord(std::uint64_t word) noexcept {
    // Per byte, b + 0x3F reaches 0x80 from 'A' on and b + 0x25 from '[' on; neither carries
    // into the next byte while b is below 0x80. Where only the first does, 0x20 is added.
    const std::uint64_t fromA = word + kOnes * (0x80 - 'A');
    const std::uint64_t beyondZ = word + kOnes * (0x80 - 'Z' - 1);
    return word | ((fromA & ~beyondZ & kHighBits) >> 2);
  }

  /// Whether `a` and `b` (both `Applies`) are equal labels.
  static constexpr bool Equal(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (Fold(a[i]) != Fold(b[i])) return false;
    }
    return true;
  }

 private:
  static constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  static constexpr std::uint64_t kHighBits = kOnes * 0x80;

  static std::uint64_t Load(const char* p) noexcept {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
  }
};

}  // namespace Zarodor::Syntax
