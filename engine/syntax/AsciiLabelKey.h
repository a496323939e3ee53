#pragma once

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
  static constexpr bool Applies(std::string_view label) noexcept {
    for (const char c : label) {
      if (static_cast<unsigned char>(c) - 0x20u > 0x7Eu - 0x20u) return false;
    }
    return true;
  }

  /// The key's byte for `c`: 'A'-'Z' lowered, every other byte as it is.
  static constexpr char Fold(char c) noexcept { return Helpers::CharHelper::ToLowerAscii(c); }

  /// Whether `a` and `b` (both `Applies`) are equal labels.
  static constexpr bool Equal(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (Fold(a[i]) != Fold(b[i])) return false;
    }
    return true;
  }
};

}  // namespace Zarodor::Syntax
