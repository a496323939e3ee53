#include <gtest/gtest.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <string>

#include "engine/syntax/AsciiLabelKey.h"
#include "engine/syntax/LinkReferenceDefinitionGroup.h"
#include "tests/engine/syntax/AsciiLabelGenerator.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;
using namespace Zarodor::Syntax;

using Dictionary = LinkReferenceDefinitionGroup::LabelDictionary;

// The reference: ICU's full case folding of both labels.
bool FoldEqual(std::string_view a, std::string_view b) {
  const auto fold = [](std::string_view label) {
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(
        icu::StringPiece(label.data(), static_cast<int32_t>(label.size())));
    std::string folded;
    text.foldCase().toUTF8String(folded);
    return folded;
  };
  return fold(a) == fold(b);
}

TEST(AsciiLabelKeyTest, AppliesToAsciiOnly) {
  // Every byte value at every place of labels short and long, read byte by byte or a word at a
  // time.
  for (std::size_t length = 1; length <= 25; ++length) {
    for (std::size_t at = 0; at < length; ++at) {
      for (int c = 0; c < 256; ++c) {
        std::string label(length, 'a');
        label[at] = static_cast<char>(c);
        ASSERT_EQ(AsciiLabelKey::Applies(label), c < 0x80) << c << " at " << at << " of " << length;
      }
    }
  }
  EXPECT_TRUE(AsciiLabelKey::Applies(""));
  EXPECT_TRUE(AsciiLabelKey::Applies(" ~ ~ ~ ~ ~ ~ ~ ~ ~"));
  EXPECT_TRUE(AsciiLabelKey::Applies(std::string("\0\x01\x7F", 3)));
  EXPECT_FALSE(AsciiLabelKey::Applies("caf\xC3\xA9"));
}

TEST(AsciiLabelKeyTest, WordsFoldAsTheirBytes) {
  for (int c = 0; c < 0x80; ++c) {
    for (int at = 0; at < 8; ++at) {
      std::uint64_t word = 0;
      std::uint64_t folded = 0;
      for (int i = 0; i < 8; ++i) {
        // The other bytes are those at the ends of the letter ranges, where a sloppy range test
        // would slip.
        const char byte = i == at ? static_cast<char>(c) : "@AZ[`az{"[i];
        word |= std::uint64_t{static_cast<unsigned char>(byte)} << (8 * i);
        folded |= std::uint64_t{static_cast<unsigned char>(AsciiLabelKey::Fold(byte))} << (8 * i);
      }
      ASSERT_EQ(AsciiLabelKey::FoldWord(word), folded) << c << " at " << at;
    }
  }
}

// The fast path stands on what case folding does with each ASCII character: it keeps each, and
// makes two equal only as the two cases of one letter. Checked against ICU's folding, for every
// character and every pair, and for the keys the dictionary makes.
TEST(AsciiLabelKeyTest, EveryAsciiCharacterAndPairAgreesWithCaseFolding) {
  for (int a = 0; a < 0x80; ++a) {
    const std::string one(1, static_cast<char>(a));
    EXPECT_NE(Dictionary::MakeKey(one), Dictionary::MakeKey("")) << a;
    for (int b = 0; b < 0x80; ++b) {
      const std::string other(1, static_cast<char>(b));
      ASSERT_EQ(AsciiLabelKey::Equal(one, other), FoldEqual(one, other)) << a << " " << b;
      ASSERT_EQ(Dictionary::MakeKey(one) == Dictionary::MakeKey(other), FoldEqual(one, other));
      const std::string pair = one + other;
      ASSERT_EQ(AsciiLabelKey::Equal(pair, other + one), FoldEqual(pair, other + one))
          << a << " " << b;
    }
  }
}

// Random labels, case variants, white space runs and punctuation: the fast decision equals
// case folding's for every pair.
TEST(AsciiLabelKeyTest, GeneratedPairsAgreeWithCaseFolding) {
  int equalPairs = 0;
  int unequalPairs = 0;
  for (const auto& [a, b] : GenerateAsciiLabelPairs(/*seed=*/20261216, /*count=*/60000)) {
    ASSERT_TRUE(AsciiLabelKey::Applies(a) && AsciiLabelKey::Applies(b));
    const bool equal = AsciiLabelKey::Equal(a, b);
    ASSERT_EQ(equal, FoldEqual(a, b)) << '"' << a << "\" / \"" << b << '"';
    ++(equal ? equalPairs : unequalPairs);
  }
  // The generator must produce both outcomes in earnest, or the comparison proves little.
  EXPECT_GT(equalPairs, 10000);
  EXPECT_GT(unequalPairs, 10000);
}

}  // namespace
}  // namespace ZarodorTests
