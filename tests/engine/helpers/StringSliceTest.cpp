/*
 * Pins down how StringSlice reads, searches and trims a range of a text without copying it,
 * together with the line-ending helpers, StringLine and CompactStringView. A slice is a Text view
 * plus Start and End, where End is the index of the last byte inside, so an empty slice has End
 * one below Start. NextChar and the trims work by moving Start up or End down, and the tests check
 * those fields too. Offsets count bytes, while white space is judged by whole UTF-8 characters.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/helpers/CompactStringView.h"
#include "engine/helpers/NewLine.h"
#include "engine/helpers/StringLine.h"
#include "engine/helpers/StringSlice.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;
using namespace Zarodor::Helpers;

TEST(NewLine, LengthsAndStrings) {
  EXPECT_EQ(NewLineExtensions::Length(NewLine::None), 0);
  EXPECT_EQ(NewLineExtensions::Length(NewLine::CarriageReturn), 1);
  EXPECT_EQ(NewLineExtensions::Length(NewLine::LineFeed), 1);
  EXPECT_EQ(NewLineExtensions::Length(NewLine::CarriageReturnLineFeed), 2);
  for (int value = 0; value < 256; ++value) {
    std::string_view expected = value == 5 ? "\r" : value == 9 ? "\n" : value == 18 ? "\r\n" : "";
    EXPECT_EQ(NewLineExtensions::AsString(static_cast<NewLine>(value)), expected) << value;
  }
}

TEST(StringSlice, Construction) {
  StringSlice whole(std::string_view("abc"));
  EXPECT_EQ(whole.Start, 0);
  EXPECT_EQ(whole.End, 2);
  EXPECT_EQ(whole.NewLine, NewLine::None);
  EXPECT_EQ(whole.Length(), 3);

  // Braces are needed here: with parentheses around std::string_view() the line would declare a
  // function instead of a variable.
  StringSlice null{std::string_view()};
  EXPECT_EQ(null.End, -1);
  EXPECT_TRUE(null.IsEmpty());
  EXPECT_EQ(null.ToString(), "");
  EXPECT_EQ(null.CurrentChar(), '\0');

  EXPECT_TRUE(StringSlice::Empty.IsEmpty());
  EXPECT_NE(StringSlice::Empty.Text.data(), nullptr);
  EXPECT_EQ(StringSlice::Empty.Start, 0);
  EXPECT_EQ(StringSlice::Empty.End, -1);

  StringSlice withEnding("abc", 1, 2, NewLine::CarriageReturnLineFeed);
  EXPECT_EQ(withEnding.ToString(), "bc");
  EXPECT_EQ(withEnding.NewLine, NewLine::CarriageReturnLineFeed);
  StringLine line(withEnding);
  EXPECT_EQ(line.NewLine, NewLine::CarriageReturnLineFeed);
  EXPECT_EQ(line.ToString(), "bc");
}

TEST(StringSlice, EmptySliceReadsNothing) {
  StringSlice slice("abc", 3, 2);
  EXPECT_EQ(slice.CurrentChar(), '\0');
  EXPECT_EQ(slice.PeekChar(0), '\0');
  // NextChar does not step past End + 1, so Start stays at 3 on a slice that is already empty.
  EXPECT_EQ(slice.NextChar(), '\0');
  EXPECT_EQ(slice.Start, 3);
  EXPECT_TRUE(slice.TrimEnd());
  EXPECT_EQ(slice.End, 2);
  EXPECT_TRUE(slice.IsEmptyOrWhitespace());
  EXPECT_EQ(slice.ToString(), "");
  EXPECT_TRUE(slice.AsSpan().empty());
}

TEST(StringSlice, CharacterAccess) {
  StringSlice slice("abc", 0, 2);
  EXPECT_EQ(slice.PeekChar(2), 'c');
  EXPECT_EQ(slice.PeekChar(3), '\0');
  EXPECT_EQ(slice.PeekChar(-1), '\0');
  EXPECT_EQ(slice.PeekCharExtra(-1), '\0');
  // PeekCharExtra, unlike PeekChar, may look back before the slice: with Start at 1, offset -1
  // reads index 0. Offset 2 means index 3, past the text, and gives NUL.
  slice.Start = 1;
  EXPECT_EQ(slice.PeekCharExtra(-1), 'a');
  EXPECT_EQ(slice.PeekCharExtra(2), '\0');

  StringSlice run("abc", 0, 2);
  EXPECT_EQ(run.CurrentChar(), 'a');
  EXPECT_EQ(run.NextChar(), 'b');
  EXPECT_EQ(run.NextChar(), 'c');
  EXPECT_EQ(run.NextChar(), '\0');
  EXPECT_TRUE(run.IsEmpty());
  EXPECT_EQ(run.Start, 3);
  EXPECT_EQ(run.NextChar(), '\0');  // a second call leaves it so
  EXPECT_EQ(run.Start, 3);

  // Bytes at or above 0x80 come through unchanged (char is signed).
  StringSlice high("\xC3\xA9", 0, 1);
  // Without the cast, the signed char 0xC3 would be compared as -61, not 195.
  EXPECT_EQ(static_cast<unsigned char>(high.CurrentChar()), 0xC3);
  EXPECT_EQ(static_cast<unsigned char>(high.PeekChar(1)), 0xA9);
}

TEST(StringSlice, ReadingOutsideTheTextIsAnIndexError) {
  // End claims index 5 in a text of 2 bytes. Construction accepts that, and the mismatch shows
  // when reading: PeekChar and Match throw on reaching an index past the text, ToString throws
  // another kind, and AsSpan gives an empty view.
  StringSlice tooLong("ab", 0, 5);
  EXPECT_EQ(tooLong.CurrentChar(), 'a');
  EXPECT_THROW(tooLong.PeekChar(3), IndexOutOfRangeException);
  EXPECT_THROW(tooLong.ToString(), ArgumentOutOfRangeException);
  EXPECT_TRUE(tooLong.AsSpan().empty());
  EXPECT_THROW(tooLong.Match("abx", 0), IndexOutOfRangeException);
}

TEST(StringSlice, CountAndSkipChar) {
  StringSlice slice("```x", 0, 3);
  EXPECT_EQ(slice.CountAndSkipChar('`'), 3);
  EXPECT_EQ(slice.CurrentChar(), 'x');
  StringSlice bounded("````", 1, 2);
  EXPECT_EQ(bounded.CountAndSkipChar('`'), 2);
  EXPECT_TRUE(bounded.IsEmpty());
}

TEST(StringSlice, MatchAndIndexOf) {
  StringSlice abc("abc", 0, 2);
  // The second argument is the last index the match may use, the third an offset from Start. "bc"
  // at offset 1 takes indexes 1 and 2, so a limit of 2 fits and 1 does not.
  EXPECT_TRUE(abc.Match("bc", 2, 1));
  EXPECT_FALSE(abc.Match("bc", 1, 1));
  EXPECT_TRUE(abc.Match("ab"));
  EXPECT_FALSE(abc.Match("abcd"));
  EXPECT_FALSE(abc.Match("ac"));

  // IndexOf takes an offset from Start but returns an index into the whole text: the slice is
  // "cb", and its 'b' is reported as 3, not 1. Offset 2 begins at index 4, beyond End, hence -1.
  StringSlice abcb("abcb", 2, 3);
  EXPECT_EQ(abcb.IndexOf("b", 0), 3);
  EXPECT_EQ(abcb.IndexOf("b", 2), -1);

  StringSlice html("x</SCRIPT>", 0, 9);
  EXPECT_EQ(html.IndexOf("</script>", 0, true), 1);
  EXPECT_EQ(html.IndexOf("</script>", 0, false), -1);
  // The occurrence must end inside the slice.
  StringSlice cut("x</script>", 0, 8);
  EXPECT_EQ(cut.IndexOf("</script>", 0, true), -1);
}

TEST(StringSlice, SkipSpacesToEndOfLine) {
  struct Case {
    std::string text;
    bool expected;
  };
  const Case cases[] = {
      {"  \r\nx", true}, {"  x\n", false}, {"", true},           {"  ", true},
      {" \rx", true},    {"\t\n", true},   {"\xC2\xA0\n", true}, {"\v\n", false},
  };
  for (const Case& c : cases) {
    StringSlice slice(c.text);
    EXPECT_EQ(slice.SkipSpacesToEndOfLineOrEndOfDocument(), c.expected) << c.text;
    // The call only answers the question: Start stays at 0 whether the result is true or false.
    EXPECT_EQ(slice.Start, 0);
  }
}

TEST(StringSlice, TrimsUseUnicodeWhitespace) {
  struct Case {
    std::string text;
    std::string trimmed;
  };
  // The breaks before 'a' matter after a hex escape, which takes in all hex digits that follow:
  // "\xA0a" would be read as one number.
  const Case cases[] = {
      {"  a  ", "a"},
      {"\xC2\xA0"
       "a\xC2\xA0",
       "a"},  // U+00A0 trimmed
      {"\xE3\x80\x80"
       "a\xE3\x80\x80",
       "a"},  // U+3000 trimmed
      {"\v"
       "a\v",
       "\va\v"},  // U+000B not trimmed
      {"\xC2\x85"
       "a\xC2\x85",
       "\xC2\x85"
       "a\xC2\x85"},                       // U+0085 not trimmed
      {"\xC3\xA0", "\xC3\xA0"},            // à ends in 0xA0: not a space
      {"a\xE2\x80\x8B", "a\xE2\x80\x8B"},  // U+200B is not white space
      {" \t\r\n\f", ""},
  };
  for (const Case& c : cases) {
    StringSlice slice(c.text);
    slice.Trim();
    EXPECT_EQ(slice.ToString(), c.trimmed) << c.text;
    EXPECT_EQ(StringSlice(c.trimmed).IsEmptyOrWhitespace(), c.trimmed.empty());
  }
  StringSlice counted("\xC2\xA0 x");
  int count = -1;
  counted.TrimStart(count);
  // The count is in bytes: two for U+00A0 and one for the space.
  EXPECT_EQ(count, 3);
  EXPECT_EQ(counted.CurrentChar(), 'x');

  StringSlice allSpace("  \xE3\x80\x80 ");
  EXPECT_TRUE(allSpace.IsEmptyOrWhitespace());
  // Each trim gets its own copy, since the first would leave nothing for the second. The result
  // tells whether the slice ended up empty.
  EXPECT_TRUE(StringSlice(allSpace).TrimStart());
  EXPECT_TRUE(StringSlice(allSpace).TrimEnd());
  EXPECT_FALSE(StringSlice("\xC2\xA0x").TrimStart());
}

TEST(StringSlice, SpaceAndTabTrimsKeepOtherWhitespace) {
  struct Case {
    std::string text;
    std::string trimmed;
  };
  // Any character other than space and tab stops these trims, so the spaces beside 'a' survive
  // behind U+00A0.
  const Case cases[] = {
      {" \ta\t ", "a"},
      {"\xC2\xA0 a \xC2\xA0", "\xC2\xA0 a \xC2\xA0"},  // U+00A0 is text
      {" \xE3\x80\x80", "\xE3\x80\x80"},               // U+3000 too
      {"\fa\n", "\fa\n"},
      {" \t ", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    StringSlice slice(c.text);
    slice.TrimStartSpacesAndTabs();
    slice.TrimEndSpacesAndTabs();
    EXPECT_EQ(slice.ToString(), c.trimmed) << c.text;
  }
  // Both stay inside the slice.
  StringSlice inner("  a  ", 1, 3);
  inner.TrimStartSpacesAndTabs();
  inner.TrimEndSpacesAndTabs();
  EXPECT_EQ(inner.Start, 2);
  EXPECT_EQ(inner.End, 2);
}

TEST(StringSlice, TrimStaysInsideTheSlice) {
  // U+00A0 straddling the slice end is not trimmed as a whole.
  StringSlice slice("a \xC2\xA0", 1, 2);
  // The range holds the space and 0xC2, the first byte of U+00A0; the second byte is at index 3,
  // past End. TrimStart therefore takes the space and stops at 2.
  slice.TrimStart();
  EXPECT_EQ(slice.Start, 2);
  // Trimming the end stops at the slice's start although the text goes on before it.
  StringSlice back("  ", 1, 1);
  EXPECT_TRUE(back.TrimEnd());
  EXPECT_EQ(back.End, 0);
}

TEST(StringSlice, Overlaps) {
  const std::string_view t = "abcdef";
  // Sharing index 3 is enough, as End is inclusive. An empty slice overlaps nothing, even when its
  // bounds, such as 2 and 1, fall inside the other range.
  EXPECT_TRUE(StringSlice(t, 0, 3).Overlaps(StringSlice(t, 3, 5)));
  EXPECT_FALSE(StringSlice(t, 0, 2).Overlaps(StringSlice(t, 3, 5)));
  EXPECT_FALSE(StringSlice(t, 2, 1).Overlaps(StringSlice(t, 0, 5)));
  EXPECT_FALSE(StringSlice(t, 0, 5).Overlaps(StringSlice(t, 2, 1)));
}

TEST(CompactStringView, ActsAsTheViewItWasMadeFrom) {
  const std::string_view text = "a\0bc";
  // A view made from the bare literal stops at the first NUL, so text has size 1. The explicit
  // length of 4 takes in the bytes behind it, which the literal's array still holds.
  const std::string_view withNul(text.data(), 4);
  const CompactStringView view = withNul;
  EXPECT_EQ(view.data(), withNul.data());
  EXPECT_EQ(view.size(), 4u);
  EXPECT_EQ(view.length(), 4u);
  EXPECT_FALSE(view.empty());
  EXPECT_EQ(view[1], '\0');
  EXPECT_EQ(view[3], 'c');
  EXPECT_EQ(std::string_view(view), withNul);
  EXPECT_EQ(view.substr(2), "bc");
  EXPECT_EQ(view.substr(1, 2), std::string_view("\0b", 2));
  EXPECT_THROW(static_cast<void>(view.substr(5)), std::out_of_range);
  EXPECT_EQ(std::string(view.begin(), view.end()), std::string(withNul));
  EXPECT_TRUE(view == withNul);
  EXPECT_FALSE(view == "a");

  const CompactStringView null;
  EXPECT_EQ(null.data(), nullptr);
  EXPECT_TRUE(null.empty());
  EXPECT_EQ(std::string_view(null).data(), nullptr);
}

TEST(StringSlice, TextKeepsItsViewWhenPacked) {
  const std::string_view text = "xyz";
  StringSlice slice(text, 1, 2, NewLine::CarriageReturnLineFeed);
  EXPECT_EQ(slice.Text.data(), text.data());
  EXPECT_EQ(slice.Text.size(), 3u);
  EXPECT_EQ(slice.AsSpan(), "yz");
  EXPECT_EQ(slice.NewLine, NewLine::CarriageReturnLineFeed);
  // Start 1 and End 2 stay as they were, but index 2 is now past the two bytes of "xy".
  // PeekCharExtra still reads index 1 and returns NUL for index 2 instead of throwing.
  slice.Text = text.substr(0, 2);
  EXPECT_EQ(slice.AsSpan(), "");  // the range now passes the end of the text
  EXPECT_EQ(slice.PeekCharExtra(0), 'y');
  EXPECT_EQ(slice.PeekCharExtra(1), '\0');
}

}  // namespace
}  // namespace ZarodorTests
