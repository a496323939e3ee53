#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/helpers/CharHelper.h"

namespace Zarodor::Syntax {

/// Label equality without collation, for labels made only of printable ASCII (0x20-0x7E).
///
/// The root collation at primary strength ignores none of those characters, gives each exactly one
/// weight, makes none equal to another except the two cases of a letter, and has no contraction
/// made of them alone; so two such labels collate equal exactly when they are equal once 'A'-'Z'
/// are lowered. Control characters are ignorable there, and any other byte may belong to a
/// differently spelled equal text ("e" with U+0301 equals "e"), so labels holding them need the
/// collation key.
class AsciiLabelKey {
 public:
  /// True when every byte of `label` is printable ASCII (the empty label included).
  static bool Applies(std::string_view label) noexcept {
    const char* p = label.data();
    const std::size_t n = label.size();
    if (n < 8) {
      for (std::size_t i = 0; i < n; ++i) {
        if (static_cast<unsigned char>(p[i]) - 0x20u > 0x7Eu - 0x20u) return false;
      }
      return true;
    }
    // Whole words, then the word ending at the last byte.
    for (std::size_t i = 0; i + 8 < n; i += 8) {
      if (!IsPrintableWord(Load(p + i))) return false;
    }
    return IsPrintableWord(Load(p + n - 8));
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

  // Whether each of the eight bytes is printable: below 0x80, then b + 0x60 reaches 0x80 from
  // 0x20 on and b + 1 only for 0x7F, without carries between the bytes.
  static constexpr bool IsPrintableWord(std::uint64_t word) noexcept {
    if ((word & kHighBits) != 0) return false;
    return ((word + kOnes * 0x60) & ~(word + kOnes) & kHighBits) == kHighBits;
  }
};

}  // namespace Zarodor::Syntax
