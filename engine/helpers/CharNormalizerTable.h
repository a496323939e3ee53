#pragma once

// The ASCII folding table, generated into CharNormalizerTable.cpp by
// tools/generate_ascii_folding_table.py.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Zarodor::Helpers {

struct AsciiFolding {
  char16_t CodePoint;
  std::string_view Value;  // 1 to 5 ASCII characters
};

inline constexpr std::size_t AsciiFoldingCount = 1269;

// Sorted by code point.
extern const std::array<AsciiFolding, AsciiFoldingCount> AsciiFoldings;

}  // namespace Zarodor::Helpers
