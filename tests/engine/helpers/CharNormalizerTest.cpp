/*
 * Checks the folding of single characters to ASCII text, first by sample, then by a scan of all
 * code points up to 0xFFFF. A character without a folding gives a view whose data pointer is null,
 * and the scan relies on that to skip it. The totals per block and per length pin the table's
 * contents, so any entry added or removed means updating them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string_view>

#include "engine/helpers/CharNormalizer.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;
using namespace Zarodor::Helpers;

TEST(CharNormalizerTest, FoldsSamples) {
  struct Case {
    char32_t Char;
    std::string_view Expected;
  };
  // Parts that have no ASCII form are dropped and the rest is kept: one quarter gives "14" without
  // its fraction slash, the not-equal sign gives "=", and U+3200 keeps just its parentheses.
  const Case cases[] = {
      {0x00AA, "a"},   {0x00B2, "2"},   {0x00BC, "14"},  {0x00BD, "12"}, {0x00C0, "A"},
      {0x00E9, "e"},   {0x0132, "IJ"},  {0x013F, "L"},   {0x0149, "n"},  {0x01C5, "Dz"},
      {0x037E, ";"},   {0x1D2C, "A"},   {0x1E0A, "D"},   {0x1FEF, "`"},  {0x2026, "..."},
      {0x203C, "!!"},  {0x2049, "!?"},  {0x2103, "C"},   {0x2122, "TM"}, {0x2153, "13"},
      {0x2163, "IV"},  {0x2260, "="},   {0x2474, "(1)"}, {0x2488, "1."}, {0x249C, "(a)"},
      {0x2A74, "::="}, {0x3200, "()"},  {0x3250, "PTE"}, {0x33A1, "m2"}, {0x33AF, "rads2"},
      {0xFB01, "fi"},  {0xFB03, "ffi"}, {0xFF02, "\""},  {0xFF21, "A"},  {0xFF3C, "\\"},
      {0xFF5E, "~"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CharNormalizer::ConvertToAscii(c.Char), c.Expected)
        << std::hex << static_cast<std::uint32_t>(c.Char);
  }
}

TEST(CharNormalizerTest, LeavesUnfoldableCharactersOut) {
  // ASCII and the C1 controls; characters without a compatibility decomposition; characters
  // whose decomposition keeps only spaces; the left-out modifier letters; beyond the BMP.
  for (char32_t c : {U'A', U'\0', char32_t{0x9F}, char32_t{0xC6}, char32_t{0xDF}, char32_t{0xF8},
                     char32_t{0x110}, char32_t{0xA0}, char32_t{0xA8}, char32_t{0x2002},
                     char32_t{0x3000}, char32_t{0xA7F2}, char32_t{0xA7F3}, char32_t{0xA7F4},
                     char32_t{0xFF5F}, char32_t{0xFFFF}, char32_t{0x1D400}, char32_t{0x110000}}) {
    // The pointer is tested, not the size, because null is the mark for "no folding".
    EXPECT_EQ(CharNormalizer::ConvertToAscii(c).data(), nullptr)
        << std::hex << static_cast<std::uint32_t>(c);
  }
}

TEST(CharNormalizerTest, TableCounts) {
  int total = 0;
  char32_t lowest = 0;
  char32_t highest = 0;
  std::map<int, int> perBlock;
  std::map<std::size_t, int> perLength;
  // The counter is wider than 16 bits, so it can pass 0xFFFF and end the loop.
  for (char32_t c = 0; c <= 0xFFFF; ++c) {
    const std::string_view folded = CharNormalizer::ConvertToAscii(c);
    if (folded.data() == nullptr) continue;
    ++total;
    // Zero serves as "not set yet", which works because U+0000 itself has no folding.
    if (lowest == 0) lowest = c;
    highest = c;
    // Clearing the low byte gives the block key, so 0xFB03 counts under 0xFB00.
    ++perBlock[static_cast<int>(c >> 8) << 8];
    ++perLength[folded.size()];
    for (char ch : folded)
      EXPECT_LT(static_cast<unsigned char>(ch), 0x80) << std::hex << static_cast<std::uint32_t>(c);
    // Fails for an empty folding as well as for one made of spaces.
    EXPECT_NE(folded.find_first_not_of(' '), std::string_view::npos)
        << std::hex << static_cast<std::uint32_t>(c);
  }
  EXPECT_EQ(total, 1269);
  EXPECT_EQ(lowest, char32_t{0x00AA});
  EXPECT_EQ(highest, char32_t{0xFF5E});
  const std::map<int, int> expectedBlocks = {
      {0x0000, 61}, {0x0100, 165}, {0x0200, 52},  {0x0300, 1}, {0x1D00, 37},  {0x1E00, 246},
      {0x1F00, 1},  {0x2000, 47},  {0x2100, 93},  {0x2200, 3}, {0x2400, 139}, {0x2A00, 3},
      {0x2C00, 2},  {0x3200, 114}, {0x3300, 163}, {0xFB00, 8}, {0xFE00, 40},  {0xFF00, 94},
  };
  EXPECT_EQ(perBlock, expectedBlocks);
  // Both maps add up to the total of 1269. The single entry of length 5 is U+33AF, "rads2".
  const std::map<std::size_t, int> expectedLengths = {{1, 874}, {2, 282}, {3, 95}, {4, 17}, {5, 1}};
  EXPECT_EQ(perLength, expectedLengths);
}

}  // namespace
}  // namespace ZarodorTests
