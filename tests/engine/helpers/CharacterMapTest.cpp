#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/helpers/CharacterMap.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;
using namespace Zarodor::Helpers;

TEST(CharacterMapTest, FirstPairOfAKeyWins) {
  CharacterMap<const char*> map{{'*', "a"}, {'_', "b"}, {'*', "c"}};
  EXPECT_EQ(map.OpeningCharacters(), (std::vector<char32_t>{'*', '_'}));
  EXPECT_STREQ(map['*'], "a");
  EXPECT_STREQ(map['_'], "b");
  EXPECT_EQ(map['-'], nullptr);
}

TEST(CharacterMapTest, NonAsciiKeys) {
  CharacterMap<int> map{{U'\u2022', 7}, {'-', 1}, {U'\U0001F600', 9}, {U'\u2022', 8}};
  EXPECT_EQ(map[U'\u2022'], 7);
  EXPECT_EQ(map[U'\u2023'], 0);
  EXPECT_EQ(map[U'\U0001F600'], 9);
  EXPECT_EQ(map['-'], 1);
  EXPECT_EQ(map.OpeningCharacters(), (std::vector<char32_t>{'-', U'\u2022', U'\U0001F600'}));

  CharacterMap<int> asciiOnly{{'a', 1}};
  for (char32_t c : {char32_t{0x80}, char32_t{0xE9}, char32_t{0x2022}, char32_t{0x10FFFF}}) {
    EXPECT_EQ(asciiOnly[c], 0) << static_cast<unsigned>(c);
  }
  // A raw byte at or above 0x80 (a signed char) is not a key either.
  EXPECT_EQ(asciiOnly[static_cast<char32_t>('\xE2')], 0);
}

TEST(CharacterMapTest, KeysFromCharPairs) {
  std::vector<std::pair<char, std::string>> pairs{{'[', "link"}, {'!', "image"}};
  CharacterMap<std::string> map(pairs);
  EXPECT_EQ(map['['], "link");
  EXPECT_EQ(map['!'], "image");
  EXPECT_EQ(map[']'], "");
}

TEST(CharacterMapTest, IndexOfOpeningCharacter) {
  CharacterMap<int> map{{'*', 1}, {'[', 2}};
  const std::string text = "plain text *bold* [x]";
  struct Case {
    int start, end, expected;
  };
  const Case cases[] = {
      {0, static_cast<int>(text.size()) - 1, 11},
      {0, 10, -1},   // no key in range
      {0, 11, 11},   // end is inclusive
      {12, 20, 16},  // absolute index, not an offset from start
      {17, 17, -1},
      {18, 100, 18},  // an end past the text is clamped
      {5, 4, -1},     // empty range
  };
  for (const Case& c : cases) {
    EXPECT_EQ(map.IndexOfOpeningCharacter(text, c.start, c.end), c.expected)
        << c.start << ".." << c.end;
  }
}

TEST(CharacterMapTest, IndexOfNonAsciiOpeningCharacter) {
  CharacterMap<int> map{{U'\u2022', 1}};
  // U+2023 shares the lead bytes E2 80 with U+2022; "é" is two bytes.
  const std::string text = "\xC3\xA9 \xE2\x80\xA3 \xE2\x80\xA2 x";
  EXPECT_EQ(map.IndexOfOpeningCharacter(text, 0, static_cast<int>(text.size()) - 1), 7);
  // The key's sequence cut by the end of the range is not a key.
  EXPECT_EQ(map.IndexOfOpeningCharacter(text, 0, 8), -1);
  EXPECT_EQ(map.IndexOfOpeningCharacter(text, 0, 9), 7);
  EXPECT_EQ(map.IndexOfOpeningCharacter(text, 8, static_cast<int>(text.size()) - 1), -1);
}

}  // namespace
}  // namespace ZarodorTests
