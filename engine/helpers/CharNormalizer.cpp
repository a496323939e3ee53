#include "engine/helpers/CharNormalizer.h"

#include <array>
#include <cstdint>

#include "engine/helpers/CharNormalizerTable.h"

namespace Zarodor::Helpers {

namespace {

// A two-level index over the 256-character blocks that hold foldings, so that a lookup is two
// array reads: the block's row, then the entry's position in the table plus one (0: none).
constexpr std::uint8_t NoBlock = 0xFF;

struct FoldingIndex {
  std::array<std::uint8_t, 256> Blocks{};
  std::array<std::array<std::uint16_t, 256>, 32> Slots{};
};

FoldingIndex BuildIndex() {
  FoldingIndex index;
  index.Blocks.fill(NoBlock);
  std::uint8_t rows = 0;
  for (std::size_t i = 0; i < AsciiFoldings.size(); ++i) {
    const char16_t c = AsciiFoldings[i].CodePoint;
    std::uint8_t& row = index.Blocks[c >> 8];
    if (row == NoBlock) row = rows++;
    index.Slots[row][c & 0xFF] = static_cast<std::uint16_t>(i + 1);
  }
  return index;
}

const FoldingIndex& Index() {
  static const FoldingIndex index = BuildIndex();
  return index;
}

}  // namespace

std::string_view CharNormalizer::ConvertToAscii(char32_t c) noexcept {
  if (c < 0xA0 || c > 0xFFFF) return {};
  const FoldingIndex& index = Index();
  const std::uint8_t row = index.Blocks[c >> 8];
  if (row == NoBlock) return {};
  const std::uint16_t slot = index.Slots[row][c & 0xFF];
  if (slot == 0) return {};
  return AsciiFoldings[slot - 1].Value;
}

}  // namespace Zarodor::Helpers
