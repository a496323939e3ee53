/*
 * Checks the character predicates, number strings and UTF-8 routines of CharHelper against literal
 * tables, totals and round trips. The predicates are tried in a code point form and, for ASCII
 * sets, also in a byte form that must reject every byte from 0x80 up. Where a function reports
 * through bool references, the test presets them to the wrong answer. The UTF-8 tests walk one
 * string in both directions and feed encoder output back to the decoder, so the two sides must
 * agree on length as well as value.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/helpers/CharHelper.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;
using namespace Zarodor::Helpers;

TEST(CharHelper, WhitespaceClasses) {
  // U+2000 and U+200A are the two ends of a run of space characters, so an off-by-one at either
  // end of a range check shows up here or at U+200B below.
  for (char32_t c : {U'\t', U'\n', U'\f', U'\r', U' ', U'\u00A0', U'\u1680', U'\u2000', U'\u200A',
                     U'\u202F', U'\u205F', U'\u3000'}) {
    EXPECT_TRUE(CharHelper::IsWhitespace(c)) << static_cast<unsigned>(c);
  }
  // Vertical tab and U+0085 are rejected although the C and Unicode notions of white space include
  // them, so std::isspace or a Unicode property lookup can't replace this function.
  for (char32_t c : {U'\0', U'\v', U'\u0085', U'a', U'@', U'\u200B', U'\u2028', U'\uFEFF'}) {
    EXPECT_FALSE(CharHelper::IsWhitespace(c)) << static_cast<unsigned>(c);
  }
  // Byte form: ASCII only; a lead or continuation byte (0xA0 is the second byte of U+00A0)
  // is never white space.
  EXPECT_TRUE(CharHelper::IsWhitespace(' '));
  EXPECT_FALSE(CharHelper::IsWhitespace('\v'));
  // The counter is an int because a char can't count up to 0xFF on platforms where it is signed.
  // There the cast gives negative values, which a table lookup must not use directly as an index.
  for (int b = 0x80; b <= 0xFF; ++b) {
    EXPECT_FALSE(CharHelper::IsWhitespace(static_cast<char>(b))) << b;
  }
}

TEST(CharHelper, PreparedSets) {
  const std::string email = ".!#$%&'*+/=?^_{}~-`|";
  const std::string punctuation = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
  // Totals over the 128 ASCII code points; each predicate's bool adds 0 or 1. They catch a member
  // gained or lost in the sets that have no literal list to compare with.
  int emailCount = 0, emailOrDigitCount = 0, punctuationCount = 0, spaceOrPunctuationCount = 0,
      uriStopCount = 0, escapableCount = 0;
  for (char32_t c = 0; c < 128; ++c) {
    emailCount += CharHelper::IsEmailUsernameSpecialChar(c);
    emailOrDigitCount += CharHelper::IsEmailUsernameSpecialCharOrDigit(c);
    punctuationCount += CharHelper::IsAsciiPunctuation(c);
    spaceOrPunctuationCount += CharHelper::IsSpaceOrPunctuationForGFMAutoLink(c);
    uriStopCount += CharHelper::IsUriStopChar(c);
    escapableCount += CharHelper::IsEscapableSymbol(c);
    // U+0000 is expected to be outside both lists.
    bool inEmail = c != 0 && email.find(static_cast<char>(c)) != std::string::npos;
    EXPECT_EQ(CharHelper::IsEmailUsernameSpecialChar(c), inEmail) << static_cast<unsigned>(c);
    bool inPunctuation = c != 0 && punctuation.find(static_cast<char>(c)) != std::string::npos;
    EXPECT_EQ(CharHelper::IsAsciiPunctuation(c), inPunctuation) << static_cast<unsigned>(c);
    // Byte and code point forms agree on ASCII.
    EXPECT_EQ(CharHelper::IsAsciiPunctuation(static_cast<char>(c)), inPunctuation);
  }
  // The literal above lists 20 characters, and the ten digits bring the next total to 30.
  EXPECT_EQ(emailCount, 20);
  EXPECT_EQ(emailOrDigitCount, 30);
  EXPECT_EQ(punctuationCount, 32);
  EXPECT_EQ(spaceOrPunctuationCount, 38);
  EXPECT_EQ(uriStopCount, 35);
  // Both ends of the ASCII range are pinned by name, since the total alone would not tell which
  // control characters stop a URI.
  EXPECT_FALSE(CharHelper::IsUriStopChar(U'\0'));
  EXPECT_TRUE(CharHelper::IsUriStopChar(U'\x7F'));
  EXPECT_EQ(escapableCount, 32);
  EXPECT_FALSE(CharHelper::IsEscapableSymbol(U'\u2022'));  // only ASCII punctuation is escaped
  // These two predicates part at U+0000, so a caller that uses zero for the edge of the text has
  // to pick the right one.
  EXPECT_TRUE(CharHelper::IsAsciiPunctuationOrZero(U'\0'));
  EXPECT_FALSE(CharHelper::IsAsciiPunctuation(U'\0'));
  // No byte at or above 0x80 belongs to an ASCII set.
  for (int b = 0x80; b <= 0xFF; ++b) {
    char c = static_cast<char>(b);
    // The predicates are joined in one expectation, so a failure prints the byte but not which set
    // accepted it.
    EXPECT_FALSE(CharHelper::IsAsciiPunctuation(c) || CharHelper::IsAsciiPunctuationOrZero(c) ||
                 CharHelper::IsEmailUsernameSpecialChar(c) ||
                 CharHelper::IsEmailUsernameSpecialCharOrDigit(c) ||
                 CharHelper::IsEscapableSymbol(c) || CharHelper::IsUriStopChar(c) ||
                 CharHelper::IsSpaceOrPunctuationForGFMAutoLink(c) ||
                 CharHelper::IsAsciiLetter(c) || CharHelper::IsAsciiDigit(c))
        << b;
  }
}

TEST(CharHelper, GfmAutoLinkSpaceOrPunctuationAboveAscii) {
  EXPECT_TRUE(CharHelper::IsSpaceOrPunctuationForGFMAutoLink(U'\u3000'));   // Zs
  EXPECT_TRUE(CharHelper::IsSpaceOrPunctuationForGFMAutoLink(U'\u00A7'));   // Po
  // CheckUnicodeCategory, tested below, does count this same character as punctuation, so the two
  // functions can't be swapped for one another.
  EXPECT_FALSE(CharHelper::IsSpaceOrPunctuationForGFMAutoLink(U'\u20AC'));  // Sc: no symbols
  EXPECT_FALSE(CharHelper::IsSpaceOrPunctuationForGFMAutoLink(U'\u00E9'));
}

TEST(CharHelper, UnicodeCategory) {
  struct Case {
    char32_t c;
    bool space;
    bool punctuation;
  };
  // U+0000 reports as both space and punctuation. The delimiter test below passes it for the start
  // and end of text, where it has to act like a blank. Symbols such as the euro sign count as
  // punctuation too.
  const Case cases[] = {
      {U'\0', true, true},           {U'\v', false, false},        {U'\u00A0', true, false},
      {U'\u00A7', false, true},      {U'\u20AC', false, true},     {U' ', true, false},
      {U'*', false, true},           {U'a', false, false},         {U'\u0085', false, false},
      {U'\u00E9', false, false},     {U'\U0001F600', false, true},  // emoji: So
      {U'\U0001D49C', false, false},                                // script capital A: letter
      {U'\u3000', true, false},
  };
  for (const Case& c : cases) {
    // Both flags start as the opposite of the expected answer, so a call that leaves one of them
    // unwritten fails instead of passing by luck.
    bool space = !c.space, punctuation = !c.punctuation;
    CharHelper::CheckUnicodeCategory(c.c, space, punctuation);
    EXPECT_EQ(space, c.space) << static_cast<unsigned>(c.c);
    EXPECT_EQ(punctuation, c.punctuation) << static_cast<unsigned>(c.c);
  }
}

TEST(CharHelper, OpenCloseDelimiter) {
  struct Case {
    char32_t before;
    char32_t after;
    // Decides the case where both neighbours are letters: between 'a' and 'b' a delimiter can both
    // open and close when this is true, and can do neither when it is false.
    bool withinWord;
    bool canOpen;
    bool canClose;
  };
  // A delimiter opens against the text that follows it and closes against the text before it.
  // After 'a' and before '.', it can only close, even with withinWord set; with the two sides
  // swapped it can only open. A blank on one side rules out the role that faces it, so ' ' then
  // 'a' opens and 'a' then ' ' closes.
  const Case cases[] = {
      {U'a', U'-', true, false, true},      {U'a', U'.', true, false, true},
      {U'a', U'\u2212', true, false, true},  // the minus sign is punctuation like '-'
      {U'a', U'\u2020', true, false, true},  // the dagger too
      {U'a', U'b', false, false, false},    {U'a', U'.', false, false, true},
      {U'a', U'b', true, true, true},       {U' ', U'a', false, true, false},
      {U'a', U' ', false, false, true},     {U'\0', U'a', false, true, false},  // start of text
      {U'a', U'\0', false, false, true},                                        // end of text
      {U'.', U'a', true, true, false},      {U'\u00A0', U'a', true, true, false},
  };
  for (const Case& c : cases) {
    // Preset to the wrong answers, so both outputs must be written for every row.
    bool canOpen = !c.canOpen, canClose = !c.canClose;
    CharHelper::CheckOpenCloseDelimiter(c.before, c.after, c.withinWord, canOpen, canClose);
    EXPECT_EQ(canOpen, c.canOpen) << static_cast<unsigned>(c.before) << " "
                                  << static_cast<unsigned>(c.after) << " " << c.withinWord;
    EXPECT_EQ(canClose, c.canClose) << static_cast<unsigned>(c.before) << " "
                                    << static_cast<unsigned>(c.after) << " " << c.withinWord;
  }
}

TEST(CharHelper, DirectionalityTables) {
  EXPECT_TRUE(CharHelper::IsRightToLeft(0x05D0));
  EXPECT_TRUE(CharHelper::IsRightToLeft(0x0627));
  EXPECT_FALSE(CharHelper::IsRightToLeft(0x0041));
  EXPECT_TRUE(CharHelper::IsLeftToRight(0x0041));
  EXPECT_FALSE(CharHelper::IsLeftToRight(0x05D0));
  // A space has no strong direction, so "not left-to-right" must not be read as "right-to-left".
  EXPECT_FALSE(CharHelper::IsLeftToRight(0x0020));
  // The private use planes at the top of the Unicode range count as left-to-right.
  EXPECT_TRUE(CharHelper::IsLeftToRight(0x10FFFD));
  EXPECT_TRUE(CharHelper::IsLeftToRight(0xF0000));
  // Values outside 0 to 0x10FFFF are legal arguments and belong to neither direction; 0x110000 is
  // the first one past the end.
  for (int cp : {-1, 0x110000, 0x7FFFFFFF}) {
    EXPECT_FALSE(CharHelper::IsRightToLeft(cp));
    EXPECT_FALSE(CharHelper::IsLeftToRight(cp));
  }
  int rightToLeft = 0, leftToRight = 0, both = 0;
  // Walks the whole code point range, surrogates included. The totals change if a table range is
  // moved or dropped, and no code point may be in both tables.
  for (int cp = 0; cp <= 0x10FFFF; ++cp) {
    bool r = CharHelper::IsRightToLeft(cp);
    bool l = CharHelper::IsLeftToRight(cp);
    rightToLeft += r;
    leftToRight += l;
    both += r && l;
  }
  EXPECT_EQ(rightToLeft, 1044);
  EXPECT_EQ(leftToRight, 229973);
  EXPECT_EQ(both, 0);
}

TEST(CharHelper, SmallNumbers) {
  EXPECT_EQ(CharHelper::SmallNumberToString(0), "0");
  EXPECT_EQ(CharHelper::SmallNumberToString(26), "26");
  // The array is indexed by the number itself, so entry 26 must hold the same text that the
  // function returns.
  EXPECT_EQ(CharHelper::SmallNumberStrings[26], "26");
  EXPECT_EQ(CharHelper::SmallNumberToString(27), "27");
  EXPECT_EQ(CharHelper::SmallNumberToString(-1), "-1");
  // The smallest int is written as a subtraction because 2147483648 does not fit an int. Its
  // negation doesn't fit either, so a conversion that flips the sign first would overflow.
  EXPECT_EQ(CharHelper::SmallNumberToString(-2147483647 - 1), "-2147483648");
  EXPECT_EQ(CharHelper::SmallNumberToString(2147483647), "2147483647");
}

TEST(CharHelper, Utf8DecodeForwardAndBackward) {
  // a, é (2 bytes), 中 (3 bytes), 😀 (4 bytes)
  const std::string text = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80";
  struct Step {
    // A byte offset: where the character starts when decoding forward, and the position just past
    // its end when decoding backward.
    std::size_t index;
    char32_t codePoint;
    int length;
  };
  // Each index is the previous one plus its length: 0+1=1, 1+2=3, 3+3=6, 6+4=10. Index 10 is the
  // size of the text, and there the length is 0, which a loop can use as its stop.
  const Step forward[] = {
      {0, U'a', 1}, {1, U'\u00E9', 2}, {3, U'\u4E2D', 3}, {6, U'\U0001F600', 4}, {10, 0, 0}};
  for (const Step& s : forward) {
    Utf8Char c = CharHelper::DecodeUtf8(text, s.index);
    EXPECT_EQ(c.CodePoint, s.codePoint) << s.index;
    EXPECT_EQ(c.Length, s.length) << s.index;
  }
  // The same offsets in reverse: 10-4=6, 6-3=3, 3-2=1, 1-1=0. Nothing lies before offset 0, so the
  // length is 0 again.
  const Step backward[] = {
      {10, U'\U0001F600', 4}, {6, U'\u4E2D', 3}, {3, U'\u00E9', 2}, {1, U'a', 1}, {0, 0, 0}};
  for (const Step& s : backward) {
    Utf8Char c = CharHelper::DecodeUtf8Before(text, s.index);
    EXPECT_EQ(c.CodePoint, s.codePoint) << s.index;
    EXPECT_EQ(c.Length, s.length) << s.index;
  }
  // A lone continuation byte or a cut sequence decodes as one U+FFFD byte.
  EXPECT_EQ(CharHelper::DecodeUtf8("\x80", 0).CodePoint, CharHelper::ReplacementChar);
  // Bad input still has length 1, not 0, so a loop that steps by Length moves on and does not
  // mistake it for the end of the text.
  EXPECT_EQ(CharHelper::DecodeUtf8("\x80", 0).Length, 1);
  EXPECT_EQ(CharHelper::DecodeUtf8("\xE4\xB8", 0).Length, 1);
  // Offset 2 is the end of the text. Only the stray byte is taken, and the 'x' before it is left
  // for the next step back.
  EXPECT_EQ(CharHelper::DecodeUtf8Before("x\x80", 2).Length, 1);
  EXPECT_EQ(CharHelper::CountCodePoints(text), 4u);
}

TEST(CharHelper, Utf8EncodeRoundTrips) {
  // The values sit on both sides of each change in encoded length: 0x7F and 0x80, 0x7FF and 0x800,
  // 0xFFFF and 0x10000.
  for (char32_t cp : {U'\0', U'a', U'\u007F', U'\u0080', U'\u07FF', U'\u0800', U'\uFFFF',
                      U'\U00010000', U'\U0010FFFF'}) {
    std::string out;
    CharHelper::AppendUtf8(out, cp);
    Utf8Char back = CharHelper::DecodeUtf8(out, 0);
    EXPECT_EQ(back.CodePoint, cp);
    // For U+0000 this is the telling check: the code point 0 is also what decoding at the end
    // returns, and only the length of 1 tells them apart.
    EXPECT_EQ(back.Length, static_cast<int>(out.size()));
  }
  // Four bytes is the longest UTF-8 sequence. The returned count gives the used part, so the view
  // below is built with an explicit size.
  char buffer[4];
  EXPECT_EQ(CharHelper::EncodeUtf8(0xD800, buffer), 3);  // surrogate becomes U+FFFD
  EXPECT_EQ(CharHelper::DecodeUtf8(std::string_view(buffer, 3), 0).CodePoint, U'\uFFFD');
}

TEST(CharHelper, WhitespaceLengthInUtf8) {
  struct Case {
    // The fields after the text give the byte length of a white space character at offset 0 and of
    // one that ends at the last byte; 0 means there is none. In the last row the 'x' blocks the
    // first but not the second.
    std::string text;
    int atStart;
    int beforeEnd;
  };
  const Case cases[] = {
      {" ", 1, 1},
      {"\xC2\xA0", 2, 2},      // U+00A0
      {"\xE3\x80\x80", 3, 3},  // U+3000
      {"\xE1\x9A\x80", 3, 3},  // U+1680
      {"\xE2\x80\x8A", 3, 3},  // U+200A
      {"\xE2\x80\x8B", 0, 0},  // U+200B is not white space
      {"\xC2\x85", 0, 0},      // U+0085
      {"\v", 0, 0},
      {"\xC2", 0, 0},  // cut sequence
      {"\xA0", 0, 0},  // lone continuation byte
      {"x\xC2\xA0", 0, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CharHelper::WhitespaceLengthAt(c.text, 0), c.atStart) << c.text;
    EXPECT_EQ(CharHelper::WhitespaceLengthBefore(c.text, c.text.size()), c.beforeEnd) << c.text;
  }
}

}  // namespace
}  // namespace ZarodorTests
