#include <gtest/gtest.h>

#include <string>

#include "app/StringExt.h"

namespace pelvar::Testing {
namespace {

using StringExt::HeadAndTail;
using StringExt::Trim;

// A text of n characters whose head and tail are told apart: 'h' then 't'.
std::string Marked(std::size_t n, const std::string& head = "h", const std::string& tail = "t") {
  std::string text;
  for (std::size_t i = 0; i < n; ++i) text += i < n / 2 ? head : tail;
  return text;
}

std::string Repeat(const std::string& unit, std::size_t n) {
  std::string text;
  for (std::size_t i = 0; i < n; ++i) text += unit;
  return text;
}

TEST(StringExtTrim, RemovesUnicodeAndAsciiWhiteSpaceAtBothEnds) {
  EXPECT_EQ(Trim(" \t\r\n a b \n"), "a b");
  // No-break space, ideographic space, line separator.
  EXPECT_EQ(Trim("\u00A0\u3000x\u2028"), "x");
  EXPECT_EQ(Trim(" \u00A0 "), "");
  EXPECT_EQ(Trim(""), "");
  // A byte that is no UTF-8 stays, and so does what lies between it and the other end.
  EXPECT_EQ(Trim(" \xFF "), "\xFF");
  EXPECT_EQ(Trim(" \xC3 x "), "\xC3 x");
}

TEST(StringExtHeadAndTail, KeepsTextsUpToMax) {
  for (int max : {2040, 60, 52}) {
    EXPECT_EQ(HeadAndTail(Marked(max), max), Marked(max)) << max;
    EXPECT_EQ(HeadAndTail(Marked(max - 1), max), Marked(max - 1)) << max;
  }
  EXPECT_EQ(HeadAndTail("", 0), "");
}

TEST(StringExtHeadAndTail, ShortensLongerTextsAroundThreeDots) {
  // 2041 characters: the first and last 1020 around "..." (the middle character goes).
  std::string text = Repeat("a", 1020) + "M" + Repeat("z", 1020);
  EXPECT_EQ(HeadAndTail(text, 2040), Repeat("a", 1020) + "..." + Repeat("z", 1020));
  EXPECT_EQ(HeadAndTail(Marked(61), 60), Repeat("h", 30) + "..." + Repeat("t", 30));
  EXPECT_EQ(HeadAndTail(Marked(200), 52), Repeat("h", 26) + "..." + Repeat("t", 26));
  // An odd max keeps the integer half on each side.
  EXPECT_EQ(HeadAndTail("abcdefgh", 5), "ab...gh");
}

TEST(StringExtHeadAndTail, CountsCharactersNotBytes) {
  // 61 two-byte and three-byte characters: never cut inside one.
  EXPECT_EQ(HeadAndTail(Marked(60, "é", "中"), 60), Marked(60, "é", "中"));
  EXPECT_EQ(HeadAndTail(Marked(62, "é", "中"), 60), Repeat("é", 30) + "..." + Repeat("中", 30));
  EXPECT_EQ(HeadAndTail(Repeat("😀", 5), 2), "😀...😀");
}

TEST(StringExtHeadAndTail, TinyOrNegativeMaxLeavesOnlyTheDots) {
  EXPECT_EQ(HeadAndTail("abc", 1), "...");
  EXPECT_EQ(HeadAndTail("abc", -4), "...");
}

}  // namespace
}  // namespace pelvar::Testing
