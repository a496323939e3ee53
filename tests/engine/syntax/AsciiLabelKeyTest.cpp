#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/syntax/AsciiLabelKey.h"
#include "engine/syntax/LinkReferenceDefinitionGroup.h"
#include "tests/engine/syntax/AsciiLabelGenerator.h"

namespace Zarodor::Syntax {
namespace {

using Dictionary = LinkReferenceDefinitionGroup::LabelDictionary;

bool CollateEqual(std::string_view a, std::string_view b) {
  return Dictionary::MakeKey(a) == Dictionary::MakeKey(b);
}

TEST(AsciiLabelKeyTest, AppliesToPrintableAsciiOnly) {
  // Every byte value at every place of labels short and long, read byte by byte or a word at a
  // time.
  for (std::size_t length = 1; length <= 25; ++length) {
    for (std::size_t at = 0; at < length; ++at) {
      for (int c = 0; c < 256; ++c) {
        std::string label(length, 'a');
        label[at] = static_cast<char>(c);
        ASSERT_EQ(AsciiLabelKey::Applies(label), c >= 0x20 && c <= 0x7E)
            << c << " at " << at << " of " << length;
      }
    }
  }
  EXPECT_TRUE(AsciiLabelKey::Applies(""));
  EXPECT_TRUE(AsciiLabelKey::Applies(" ~ ~ ~ ~ ~ ~ ~ ~ ~"));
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

// The fast path stands on what the collation does with each printable character: none is
// ignorable, and two are equal only as the two cases of one letter. Checked against the
// collator itself, for every character and every pair.
TEST(AsciiLabelKeyTest, EveryPrintableCharacterAndPairAgreesWithCollation) {
  const std::string empty = Dictionary::MakeKey("");
  for (int a = 0x20; a <= 0x7E; ++a) {
    const std::string one(1, static_cast<char>(a));
    EXPECT_NE(Dictionary::MakeKey(one), empty) << "ignorable: " << a;
    EXPECT_NE(Dictionary::MakeKey("x" + one + "y"), Dictionary::MakeKey("xy")) << a;
    for (int b = 0x20; b <= 0x7E; ++b) {
      const std::string other(1, static_cast<char>(b));
      ASSERT_EQ(AsciiLabelKey::Equal(one, other), CollateEqual(one, other)) << a << " " << b;
      const std::string pair = one + other;
      ASSERT_EQ(AsciiLabelKey::Equal(pair, other + one), CollateEqual(pair, other + one))
          << a << " " << b;
    }
  }
}

// Random labels, case variants, white space runs and punctuation: the fast decision equals the
// collation key's for every pair.
TEST(AsciiLabelKeyTest, GeneratedPairsAgreeWithCollation) {
  int equalPairs = 0;
  int unequalPairs = 0;
  for (const auto& [a, b] : GenerateAsciiLabelPairs(/*seed=*/20261216, /*count=*/60000)) {
    ASSERT_TRUE(AsciiLabelKey::Applies(a) && AsciiLabelKey::Applies(b));
    const bool equal = AsciiLabelKey::Equal(a, b);
    ASSERT_EQ(equal, CollateEqual(a, b)) << '"' << a << "\" / \"" << b << '"';
    ++(equal ? equalPairs : unequalPairs);
  }
  // The generator must produce both outcomes in earnest, or the comparison proves little.
  EXPECT_GT(equalPairs, 10000);
  EXPECT_GT(unequalPairs, 10000);
}

}  // namespace
}  // namespace Zarodor::Syntax
