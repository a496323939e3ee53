/*
 * Runs the HTML helpers over tables of inputs: character references, raw tags, unescaping and the
 * URL escape table. ScanEntity measures a reference without moving the cursor, while the tag
 * scanners advance the slice past what they accept, and TryParseHtmlTag also returns a view of the
 * source. Unescape decodes references, can drop backslashes, and gives back its input when nothing
 * changes. Positions are byte indices, and a slice's end is the index of its last byte, not one
 * past it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "engine/helpers/Arena.h"
#include "engine/helpers/HtmlHelper.h"
#include "engine/helpers/StringLineGroup.h"
#include "engine/helpers/StringSlice.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;
using namespace Zarodor::Helpers;

// --- Character references -----------------------------------------------------------------------

struct EntityCase {
  std::string_view Input;  // scanned from index 0
  // Counts from the '&' through the ';', and is 0 when there is no reference.
  int Length;
  // Compared just for numeric references, which are the accepted cases with an empty Name.
  int Numeric;
  std::string_view Name;  // expected name when Length > 0 and the reference is named
};

TEST(HtmlHelperTest, ScanEntityLimits) {
  // The table holds views into these strings, so they need names and must live as long as it does.
  const std::string name32(32, 'a');
  const std::string name33(33, 'a');
  const std::string ref32 = "&" + name32 + ";";
  const std::string ref33 = "&" + name33 + ";";
  // A name has 2 to 32 letters or digits and starts with a letter; with '&' and ';' the longest is
  // 34. Decimal references take up to 7 digits and hexadecimal ones up to 6. The value's range is
  // not checked here: 0xD800 and 0x110000 come back as they are, and 0 is a value, not a failure.
  const EntityCase cases[] = {
      {"&amp;", 5, 0, "amp"},
      {"&AMP; x", 5, 0, "AMP"},
      {"&Amp;", 5, 0, "Amp"},
      {"&a1b2;", 6, 0, "a1b2"},
      {"&lt;", 4, 0, "lt"},
      {"&#1;", 4, 1, ""},
      {"&#0;", 4, 0, ""},
      {"&#35;", 5, 35, ""},
      {"&#1234567;", 10, 1234567, ""},
      {"&#12345678;", 0, 0, ""},
      {"&#x22;", 6, 0x22, ""},
      {"&#X41;", 6, 0x41, ""},
      {"&#xD800;", 8, 0xD800, ""},
      {"&#x1F600;", 9, 0x1F600, ""},
      {"&#xfFfFfF;", 10, 0xFFFFFF, ""},
      {"&#x110000;", 10, 0x110000, ""},
      {"&#x1234567;", 0, 0, ""},
      {"&nbsp", 0, 0, ""},
      {"&nbsp x;", 0, 0, ""},
      {"&lt", 0, 0, ""},
      {"&#;", 0, 0, ""},
      {"&#x;", 0, 0, ""},
      {"&#xg;", 0, 0, ""},
      {"&#12a;", 0, 0, ""},
      {"&a;", 0, 0, ""},
      {"&1a;", 0, 0, ""},
      {"&a-b;", 0, 0, ""},
      {"&;", 0, 0, ""},
      {"& amp;", 0, 0, ""},
      {"amp;", 0, 0, ""},
      {ref32, 34, 0, std::string_view(ref32).substr(1, 32)},
      {ref33, 0, 0, ""},
  };
  for (const EntityCase& c : cases) {
    // The outputs start at -1, a value no expectation uses, so one that was left unset is noticed.
    int numeric = -1;
    int nameStart = -1;
    int nameLength = -1;
    const StringSlice slice(c.Input);
    EXPECT_EQ(HtmlHelper::ScanEntity(slice, numeric, nameStart, nameLength), c.Length) << c.Input;
    EXPECT_EQ(slice.Start, 0) << "the caller's cursor must not move";
    // After a failed scan the outputs carry no promise, so they are not compared.
    if (c.Length == 0) continue;
    if (c.Name.empty()) {
      EXPECT_EQ(numeric, c.Numeric) << c.Input;
      EXPECT_EQ(nameLength, 0) << c.Input;
    } else {
      EXPECT_EQ(
          c.Input.substr(static_cast<std::size_t>(nameStart), static_cast<std::size_t>(nameLength)),
          c.Name);
    }
  }
}

TEST(HtmlHelperTest, ScanEntityReadsOnlyTheSlice) {
  int numeric;
  int nameStart;
  int nameLength;
  // The slice ends before the ';'.
  EXPECT_EQ(HtmlHelper::ScanEntity(StringSlice("&amp;", 0, 3), numeric, nameStart, nameLength), 0);
  // The end index 3 is the '5', so the reference is cut just before its ';' although the text goes
  // on.
  EXPECT_EQ(HtmlHelper::ScanEntity(StringSlice("&#65;", 0, 3), numeric, nameStart, nameLength), 0);
  // The name start is an index into the slice's text.
  EXPECT_EQ(HtmlHelper::ScanEntity(StringSlice("x &copy; y", 2, 9), numeric, nameStart, nameLength),
            6);
  EXPECT_EQ(nameStart, 3);
  EXPECT_EQ(nameLength, 4);
  EXPECT_EQ(HtmlHelper::ScanEntity(StringSlice(""), numeric, nameStart, nameLength), 0);
}

// The same scan runs over an iterator that joins several lines. Indices are global: the line
// ending after "ab" counts as one character, so the second line starts at 3 and the name "copy" at
// 4.
TEST(HtmlHelperTest, ScanEntityOverLineGroups) {
  const std::string first = "ab";
  const std::string second = "&copy; &#65; &a";
  StringLineGroup group(4);
  group.Add(StringSlice(first, 0, 1, NewLine::LineFeed));
  group.Add(StringSlice(second, 0, 14, NewLine::LineFeed));
  group.Add(StringSlice(std::string_view("mp;")));
  StringLineGroup::Iterator it(group);
  int numeric;
  int nameStart;
  int nameLength;
  // a, b, '\n', then the second line from global index 3.
  for (int i = 0; i < 3; ++i) it.NextChar();
  ASSERT_EQ(it.CurrentChar(), '&');
  EXPECT_EQ(HtmlHelper::ScanEntity(it, numeric, nameStart, nameLength), 6);
  EXPECT_EQ(nameStart, 4);
  EXPECT_EQ(nameLength, 4);
  // As with a slice, the scan works ahead of the iterator and leaves it on the '&'.
  EXPECT_EQ(it.Start, 3);
  // Six characters of "&copy;" and one space lead to the next '&'.
  for (int i = 0; i < 7; ++i) it.NextChar();
  ASSERT_EQ(it.CurrentChar(), '&');
  EXPECT_EQ(HtmlHelper::ScanEntity(it, numeric, nameStart, nameLength), 5);
  EXPECT_EQ(numeric, 65);
  // A line ending inside a name ends it.
  for (int i = 0; i < 6; ++i) it.NextChar();
  ASSERT_EQ(it.CurrentChar(), '&');
  // The third line holds "mp;", which would complete "&amp;" if the line ending did not stand
  // between.
  EXPECT_EQ(HtmlHelper::ScanEntity(it, numeric, nameStart, nameLength), 0);
}

// --- Raw HTML tags ------------------------------------------------------------------------------

struct TagCase {
  std::string_view Input;  // scanned from its "<"
  std::string_view Tag;    // the expected tag, "" when none is recognised
};

// GoogleTest finds this overload through the argument's namespace and uses it to show a failing
// parameter by its input.
void PrintTo(const TagCase& c, std::ostream* os) { *os << testing::PrintToString(c.Input); }

class HtmlTagTest : public testing::TestWithParam<TagCase> {};

TEST_P(HtmlTagTest, RecognisesTheTagAtTheCursor) {
  const TagCase& c = GetParam();
  StringSlice slice(c.Input);
  // The tag starts as a non-empty text, so a failed parse has to clear it to pass the check below.
  std::string_view tag = "unset";
  const bool parsed = HtmlHelper::TryParseHtmlTag(slice, tag);
  EXPECT_EQ(parsed, !c.Tag.empty());
  EXPECT_EQ(tag, c.Tag);
  if (parsed) {
    EXPECT_EQ(tag.data(), c.Input.data()) << "the tag views the source";
    EXPECT_EQ(slice.Start, static_cast<int>(c.Tag.size())) << "cursor after the last '>'";
  } else {
    // A failure leaves a view with a null pointer, not an empty view into the source. The cursor
    // after a failure is not pinned here.
    EXPECT_EQ(tag.data(), nullptr);
  }
}

// White space must part the attributes, so "<a b='c'd>" fails. A form feed does not count as such
// space, yet it may stand inside an unquoted value, as in "<a b=c\fd>". A '/' inside an unquoted
// value belongs to it, and a '/' that closes the tag must be followed directly by '>'.
const TagCase OpenTags[] = {
    {"<a href=x>", "<a href=x>"},
    {"<a/>", "<a/>"},
    {"<br />", "<br />"},
    {"<x-y data-1='v'>", "<x-y data-1='v'>"},
    {"<a href=x/>", "<a href=x/>"},
    {"<a b>", "<a b>"},
    {"<a b c='d'>", "<a b c='d'>"},
    {"<a b=c\td>", "<a b=c\td>"},
    {"<a b='line\nbreak'>", "<a b='line\nbreak'>"},
    {"<a b = \"c\" >", "<a b = \"c\" >"},
    {"<a\u00a0b>", ""},
    {"<a\fb>", ""},
    {"<a b=c\fd>", "<a b=c\fd>"},
    {"<a>rest", "<a>"},
    {"<a b='c'd>", ""},
    {"<a =b>", ""},
    {"<1a>", ""},
    {"<a b=>", ""},
    {"<a b=c", ""},
    {"<a", ""},
    {"<a/ >", ""},
    {"<a b='c>", ""},
    {"<", ""},
    {"", ""},
    {"a>", ""},
};
INSTANTIATE_TEST_SUITE_P(OpenTags, HtmlTagTest, testing::ValuesIn(OpenTags));

// Closing tags, comments, declarations, CDATA sections and processing instructions. Each ends at
// its first closing sequence, so "<!----> -->" gives "<!---->". "<!-->" and "<!--->" are whole
// comments, but "<?>" is refused because one '?' cannot both open and close. The CDATA keyword
// must be upper case, while a declaration's name may be either.
const TagCase OtherTags[] = {
    {"</a>", "</a>"},
    {"</a  >", "</a  >"},
    {"</a\t>", "</a\t>"},
    {"</a\f>", ""},
    {"</a\u3000>", ""},
    {"</h1-x\n>", "</h1-x\n>"},
    {"</a b>", ""},
    {"</1>", ""},
    {"</>", ""},
    {"</a", ""},
    {"<!-->", "<!-->"},
    {"<!--->", "<!--->"},
    {"<!---->", "<!---->"},
    {"<!-- x -- y -->", "<!-- x -- y -->"},
    {"<!----> -->", "<!---->"},
    {"<!-- x", ""},
    {"<!-x>", ""},
    {"<!-", ""},
    {"<!DOCTYPE html>", "<!DOCTYPE html>"},
    {"<!DOCTYPE\nhtml>", "<!DOCTYPE\nhtml>"},
    {"<!DOCTYPE\u3000html>", "<!DOCTYPE\u3000html>"},
    {"<!A >", "<!A >"},
    {"<!DOCTYPE>", "<!DOCTYPE>"},
    {"<!doctype html>", "<!doctype html>"},
    {"<!DOCTYPE html", ""},
    {"<!>", ""},
    {"<![CDATA[ a ]]>", "<![CDATA[ a ]]>"},
    {"<![CDATA[]]>", "<![CDATA[]]>"},
    {"<![CDATA[ ] ]] ]]> x ]]>", "<![CDATA[ ] ]] ]]>"},
    {"<![cdata[x]]>", ""},
    {"<![CDATA[ x ]>", ""},
    {"<![CDAT", ""},
    {"<?php x ?>", "<?php x ?>"},
    {"<?"
     "?>",
     "<?"
     "?>"},  // split to keep the compiler from reading a trigraph
    {"<?>", ""},
    {"<?", ""},
};
INSTANTIATE_TEST_SUITE_P(OtherTags, HtmlTagTest, testing::ValuesIn(OtherTags));

// The raw-HTML examples of CommonMark 0.31.2 (examples 613-632), tag by tag.
const TagCase CommonMarkTags[] = {
    {"<a><bab><c2c>", "<a>"},
    {"<bab><c2c>", "<bab>"},
    {"<c2c>\n", "<c2c>"},
    {"<a/><b2/>", "<a/>"},
    {"<b2/>", "<b2/>"},
    {"<a  /><b2\ndata=\"foo\" >", "<a  />"},
    {"<b2\ndata=\"foo\" >\n", "<b2\ndata=\"foo\" >"},
    {"<a foo=\"bar\" bam = 'baz <em>\"</em>'\n_boolean zoop:33=zoop:33 />\n",
     "<a foo=\"bar\" bam = 'baz <em>\"</em>'\n_boolean zoop:33=zoop:33 />"},
    {"<responsive-image src=\"foo.jpg\" />", "<responsive-image src=\"foo.jpg\" />"},
    {"<33> <__>", ""},
    {"<__>", ""},
    {"<a h*#ref=\"hi\">", ""},
    {"<a href=\"hi'> <a href=hi'>", ""},
    {"<a href=hi'>", ""},
    {"< a><\nfoo><bar/ >", ""},
    {"<\nfoo><bar/ >", ""},
    {"<bar/ >", ""},
    {"<foo bar=baz\nbim!bop />", ""},
    {"<a href='bar'title=title>", ""},
    {"</a></foo >", "</a>"},
    {"</foo >", "</foo >"},
    {"</a href=\"foo\">", ""},
    {"<!-- this is a --\ncomment - with hyphens -->",
     "<!-- this is a --\ncomment - with hyphens -->"},
    {"<!--> foo -->", "<!-->"},
    {"<!---> foo -->", "<!--->"},
    {"<?php echo $a; ?>", "<?php echo $a; ?>"},
    {"<!ELEMENT br EMPTY>", "<!ELEMENT br EMPTY>"},
    {"<![CDATA[>&<]]>", "<![CDATA[>&<]]>"},
    {"<a href=\"&ouml;\">", "<a href=\"&ouml;\">"},
    {"<a href=\"\\*\">", "<a href=\"\\*\">"},
    {"<a href=\"\\\"\">", ""},
};
// Several inputs keep the text that follows the tag, so they also show where the scan stops:
// "<a><bab><c2c>" yields "<a>", and the rest is a case of its own.
INSTANTIATE_TEST_SUITE_P(CommonMark, HtmlTagTest, testing::ValuesIn(CommonMarkTags));

TEST(HtmlHelperTest, TagScannersStayInsideTheSlice) {
  // The closing sequence lies beyond the slice's end.
  const std::string_view cases[] = {"<!-- a -->", "<![CDATA[x]]>", "<?x?>", "<!X y>",
                                    "<a b='c'>",  "</a>",          "<a>"};
  for (std::string_view text : cases) {
    // The last index is size - 1, so an end of size - 2 leaves out the final '>' and nothing else.
    StringSlice slice(text, 0, static_cast<int>(text.size()) - 2);
    std::string_view tag;
    EXPECT_FALSE(HtmlHelper::TryParseHtmlTag(slice, tag)) << text;
  }
  // A cursor in the middle of a text.
  const std::string_view text = "x <b>y</b>";
  StringSlice slice(text, 2, 9);
  std::string_view tag;
  ASSERT_TRUE(HtmlHelper::TryParseHtmlTag(slice, tag));
  EXPECT_EQ(tag, "<b>");
  // The cursor counts in the whole text: start 2 plus the 3 bytes of "<b>".
  EXPECT_EQ(slice.Start, 5);
  // A tag that ends the slice leaves it empty.
  StringSlice last(text, 6, 9);
  ASSERT_TRUE(HtmlHelper::TryParseHtmlTag(last, tag));
  EXPECT_EQ(tag, "</b>");
  // The tag ends at index 9, the slice's end, so the start moves to 10, past the end.
  EXPECT_TRUE(last.IsEmpty());
}

// These scanners expect the cursor after the '<': the first starts on the tag name, the second on
// the '/'. In the first text the '>' is at index 14, so the cursor stops at 15.
TEST(HtmlHelperTest, OpenAndCloseSubScanners) {
  StringSlice open(std::string_view("<div class=\"x\">text"), 1, 18);
  ASSERT_TRUE(HtmlHelper::TryParseHtmlTagOpenTag(open));
  EXPECT_EQ(open.Start, 15);
  StringSlice close(std::string_view("</div >"), 1, 6);
  ASSERT_TRUE(HtmlHelper::TryParseHtmlCloseTag(close));
  EXPECT_TRUE(close.IsEmpty());
  StringSlice notClose(std::string_view("div>"));
  EXPECT_FALSE(HtmlHelper::TryParseHtmlCloseTag(notClose));
}

TEST(HtmlHelperTest, OpenTagScannerSpacesAndQuotes) {
  // The open-tag scanner reads by index; only spaces, tabs and line endings part the pieces of a
  // tag, so a Unicode space separator ends the scan where it stands.
  struct Case {
    std::string_view Input;  // scanned from after its "<"
    bool Parsed;
    // A failed scan does not go back to where it began. In "<a =c>" it stays at 3, on the '=' that
    // cannot start an attribute name.
    int Cursor;  // where the scan leaves the slice's start
  };
  const Case cases[] = {
      {"<a\u00A0b>", false, 2}, {"<a\u3000b=c>", false, 2}, {"<a b = 'c' />", true, 13},
      {"<a b='c", false, 6},    {"<a b=\"c\"d>", false, 8}, {"<a\n b\n=\n\"c\nd\"\n>", true, 15},
      {"<a/ >", false, 3},      {"<a b=>", false, 5},       {"<a =c>", false, 3},
  };
  for (const Case& c : cases) {
    StringSlice slice(c.Input, 1, static_cast<int>(c.Input.size()) - 1);
    EXPECT_EQ(HtmlHelper::TryParseHtmlTagOpenTag(slice), c.Parsed) << c.Input;
    EXPECT_EQ(slice.Start, c.Cursor) << c.Input;
  }
}

// --- Unescape -----------------------------------------------------------------------------------

struct UnescapeCase {
  std::string_view Input;
  std::string_view Expected;
  bool RemoveBackSlash;
};

TEST(HtmlHelperTest, Unescape) {
  // Backslashes go from left to right. In "\\&amp;" as the scanner sees it, with two backslashes,
  // the first escapes the second, so the reference is live and the result is "\&"; with one
  // backslash the '&' itself is escaped and the reference stays text. A backslash before a letter
  // or before punctuation outside ASCII is kept. Zero and surrogates become U+FFFD, and "&ngE;"
  // yields two code points.
  const UnescapeCase cases[] = {
      {"\\\\*", "\\*", true},
      {"\\&amp;", "&amp;", true},
      {"\\\\&amp;", "\\&", true},
      {"a\\", "a\\", true},
      {"\\a", "\\a", true},
      {"\\*\\_\\[", "*_[", true},
      {"\\\u2022 item", "\\\u2022 item", true},
      {"\\\u2023", "\\\u2023", true},
      {"&copy; &#65;", "\u00a9 A", true},
      {"&unknown; &amp;", "&unknown; &", true},
      {"&amp &lt;", "&amp <", true},
      {"&&amp;", "&&", true},
      {"&#0;&#x1F600;&#xD800;", "\ufffd\U0001f600\ufffd", true},
      {"&#12345678;", "&#12345678;", true},
      {"&ngE;", "\u2267\u0338", true},
      {"\\*", "\\*", false},
      {"\\&amp;", "\\&", false},
      {"a \\&#65;", "a &#65;", true},
      {"x", "x", true},
      {"", "", true},
  };
  for (const UnescapeCase& c : cases) {
    EXPECT_EQ(HtmlHelper::Unescape(c.Input, c.RemoveBackSlash), c.Expected) << c.Input;
    // Old content in the storage must not show up in the result.
    std::string storage = "old";
    EXPECT_EQ(HtmlHelper::Unescape(c.Input, storage, c.RemoveBackSlash), c.Expected) << c.Input;
  }
}

// With nothing to change, the returned view points at the input itself, so the comparison is on
// addresses, not on content.
TEST(HtmlHelperTest, UnescapeReturnsTheSameTextWhenNothingChanges) {
  std::string storage;
  for (std::string_view text : {"x", "a & b", "no escapes at all here", "&unknown;", "a\\"}) {
    EXPECT_EQ(HtmlHelper::Unescape(text, storage).data(), text.data()) << text;
  }
  const std::string_view backslash = "\\*";
  // The text holds an escape, but with backslash removal off there is nothing to do and the input
  // comes back.
  EXPECT_EQ(HtmlHelper::Unescape(backslash, storage, false).data(), backslash.data());
  // None of the calls above wrote to the storage.
  EXPECT_TRUE(storage.empty());
}

// --- URL escape table ---------------------------------------------------------------------------

TEST(HtmlHelperTest, UrlEscapeTable) {
  int escaped = 0;
  for (std::string_view entry : HtmlHelper::UrlEscapeTable) escaped += entry.data() != nullptr;
  // A null entry means the byte needs no escape. The checks below name 40 entries by value: the 33
  // from 0 to 0x20 and 7 more. The count also pins the other 8.
  EXPECT_EQ(escaped, 48);
  for (int c = 0; c <= 0x20; ++c) {
    // Holds '%', two hexadecimal digits and the terminating zero.
    char expected[4];
    std::snprintf(expected, sizeof expected, "%%%02X", c);
    EXPECT_EQ(HtmlHelper::UrlEscapeTable[c], expected) << c;
  }
  EXPECT_EQ(HtmlHelper::UrlEscapeTable[0x7F], "%7F");
  EXPECT_EQ(HtmlHelper::UrlEscapeTable['"'], "%22");
  EXPECT_EQ(HtmlHelper::UrlEscapeTable['\''], "%27");
  EXPECT_EQ(HtmlHelper::UrlEscapeTable['\\'], "%5C");
  EXPECT_EQ(HtmlHelper::UrlEscapeTable['|'], "%7C");
  EXPECT_EQ(HtmlHelper::UrlEscapeTable['~'], "%7E");
  // The one entry here that is an HTML reference and not a percent escape, so its output suits an
  // attribute value.
  EXPECT_EQ(HtmlHelper::UrlEscapeTable['&'], "&amp;");
  for (char c : std::string_view("azAZ09!#$%()*+,-./:;=?@_")) {
    // The cast keeps the index from going negative where char is signed. '%' is among these
    // characters, so percent escapes already in a URL are not escaped again.
    EXPECT_EQ(HtmlHelper::UrlEscapeTable[static_cast<unsigned char>(c)].data(), nullptr) << c;
  }
}

}  // namespace
}  // namespace ZarodorTests
