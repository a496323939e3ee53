/*
 * Checks the LinkHelper scanners for destinations, titles, labels, inline link tails and reference
 * definitions, mostly from tables of an input and the result it must give. A Scan function wraps a
 * scanner in a lambda that gathers its outputs, plus the text left after the cursor, into a
 * comparable and printable struct. OnBothCursors runs that lambda on a StringSlice and on a
 * line-group iterator of the same text, so a table row tests both cursor kinds. Variants that also
 * report white space and raw pieces are run over the same tables as the plain ones. Spans are
 * pairs of byte indexes into the input, with both ends included.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/helpers/LinkHelper.h"
#include "engine/helpers/StringLineGroup.h"
#include "engine/helpers/StringSlice.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;
using namespace Zarodor::Helpers;

using Syntax::SourceSpan;
using Span = std::pair<int, int>;

// Pairs compare with == and are printed by GoogleTest without further help, which lets the tables
// write spans as plain braces. The end is inclusive: "foo" in "[foo]" is {1, 3}.
Span ToPair(SourceSpan span) { return {span.Start, span.End}; }
// With inclusive ends, an end one below the start means a length of zero: -1 - 0 + 1 = 0. {0, 0}
// would already cover one character.
constexpr Span kNoSpan{0, -1};

// Shows control characters, so that failures on multi-line inputs stay readable.
std::string Visible(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      // Other control characters, such as the \x01 and \x7f of the destination cases, go through
      // unchanged.
      out += c;
    }
  }
  return out;
}

// The lines of a text as a paragraph would hold them: split after each line ending, each line
// keeping its ending, so that the group's character stream is the text itself and iterator
// positions equal text indexes.
class LineGroupOf {
 public:
  explicit LineGroupOf(std::string_view text) : group_(4) {
    int start = 0;
    const int size = static_cast<int>(text.size());
    int lineNumber = 0;
    // The second condition makes an empty text still give one empty line, so the group never lacks
    // a line to iterate over. A text that ends in a line ending gets no extra empty line after it:
    // "a\n" is one line.
    while (start < size || lineNumber == 0) {
      int end = start;
      while (end < size && text[end] != '\n' && text[end] != '\r') ++end;
      NewLine newLine = NewLine::None;
      // Without a line ending the line runs to the end of the text, so next equals size and the
      // loop stops after this line.
      int next = end;
      if (end < size) {
        // CR LF has to be taken as one ending, or "a\r\nb" would turn into three lines with a
        // blank one between. The size check comes first so that a CR at the very end does not read
        // past the text.
        if (text[end] == '\r' && end + 1 < size && text[end + 1] == '\n') {
          newLine = NewLine::CarriageReturnLineFeed;
          next = end + 2;
        } else {
          newLine = text[end] == '\n' ? NewLine::LineFeed : NewLine::CarriageReturn;
          next = end + 1;
        }
      }
      // The slice's end is inclusive and leaves out the line ending, which travels separately as
      // newLine. For a blank line the end is start - 1. In "a\r\nb" the lines are 0 to 0 and 3 to
      // 3.
      StringSlice slice(text, start, end - 1, newLine);
      group_.Add(StringLine(lineNumber++, start, 0, newLine, slice));
      // Continuing after the whole ending keeps each line's start equal to its index in the text,
      // which RestOf and the expected spans rely on.
      start = next;
    }
  }

  StringLineGroup::Iterator Iterator() { return StringLineGroup::Iterator(group_); }

 private:
  StringLineGroup group_;
};

// The text from the cursor on.
template <class Cursor>
std::string RestOf(std::string_view text, const Cursor& cursor) {
  // A cursor at or past the end has nothing left. The test also keeps substr from throwing, since
  // a negative start would become a huge unsigned position.
  if (cursor.Start < 0 || cursor.Start >= static_cast<int>(text.size())) return "";
  return std::string(text.substr(static_cast<std::size_t>(cursor.Start)));
}

// Runs a scan over a slice and over a line-group iterator of the same text; both cursor kinds
// must give the same result. Returns the slice's.
template <class Scan>
auto OnBothCursors(std::string_view text, Scan scan) {
  // Each run gets a cursor of its own, because the scan moves the one it is given.
  StringSlice slice(text);
  auto fromSlice = scan(slice);
  // The group stays in a named local that lives as long as the iterator made from it.
  LineGroupOf lines(text);
  auto iterator = lines.Iterator();
  auto fromIterator = scan(iterator);
  // The check does not stop the test, so the slice's result is still returned and compared with
  // the table. One fault can thus report both a cursor mismatch and a wrong value.
  EXPECT_EQ(fromSlice, fromIterator) << "the cursor kinds disagree on \"" << Visible(text) << "\"";
  return fromSlice;
}

// --- Destinations -------------------------------------------------------------------------------

struct UrlResult {
  // The outcome of one destination scan. Rest shows where the cursor stopped, which a check of the
  // link alone would miss: "a)b" must give "a" and leave ")b".
  bool Ok;
  std::string Link;
  // True for the form in angle brackets. It tells "<>", an empty destination that was written out,
  // from a bare destination of no characters; both have an empty link.
  bool Pointy;
  std::string Rest;
  // The defaulted comparison takes in every field, so a field added here is at once compared
  // between the cursor kinds and against the tables.
  bool operator==(const UrlResult&) const = default;
};
// GoogleTest finds this operator through the argument's namespace, so it has to stay in the same
// namespace as UrlResult to be used in failure messages.
std::ostream& operator<<(std::ostream& os, const UrlResult& r) {
  return os << "{ok=" << r.Ok << " link=\"" << Visible(r.Link) << "\" pointy=" << r.Pointy
            << " rest=\"" << Visible(r.Rest) << "\"}";
}

// Runs either the plain scanner or, with trivia set, its twin. Both fill the same outputs, so one
// expected row serves for both.
UrlResult ScanUrl(std::string_view text, bool isAutolink, bool trivia = false) {
  // The parameter is auto& because the lambda is instantiated for two cursor types, and because
  // the scanner must move the caller's cursor for RestOf to see it.
  return OnBothCursors(text, [&](auto& cursor) {
    UrlResult r{};
    r.Ok = trivia ? LinkHelper::TryParseUrlTrivia(cursor, r.Link, r.Pointy, isAutolink)
                  : LinkHelper::TryParseUrl(cursor, r.Link, r.Pointy, isAutolink);
    if (r.Ok) {
      r.Rest = RestOf(text, cursor);
    } else {
      // Text gathered before a refusal is not compared, so it is cleared to match the empty link
      // of the refused rows. Pointy is not reset here: for a refused "<a<b>" the scanner itself
      // has to leave it false.
      r.Link.clear();
    }
    return r;
  });
}

// One destination input with the mode to scan it in. In both modes the parentheses of a bare
// destination must balance, so "a(b" is refused with and without Autolink.
struct UrlCase {
  // Some inputs are split into adjacent literals because a hex escape takes all the hex digits
  // that follow it: "\x01b" would be the single character 0x1b, not 0x01 and then "b".
  std::string_view Input;
  // Autolink mode has its own stops. Punctuation before the end, a space or "<" is left out, but
  // one character only: "a/b,," gives "a/b,". A "." followed by more text stays, as in "a/b.c". A
  // backslash is an ordinary character, and the scan stops before "<" and before a reference such
  // as "&amp;".
  bool Autolink;
  UrlResult Expected;
};

// A bare destination ends at the first ")" that closes nothing: "(a)b)c" gives "(a)b" and leaves
// ")c". A "(" still open at the end refuses the whole text. A backslash disappears only before a
// character it can escape, so "a\)b" becomes "a)b" while "a\qb" is kept. An escaped "&" is written
// as "&amp;", so that "\&copy;" does not turn into a reference. Inside angle brackets spaces are
// allowed, but a line ending or an unescaped "<" refuses.
const UrlCase kUrlCases[] = {
    // Angle brackets.
    {"<a b>", false, {true, "a b", true, ""}},
    {"<>x", false, {true, "", true, "x"}},
    {"<a\\>b>", false, {true, "a>b", true, ""}},
    {"<a\\<b>", false, {true, "a<b", true, ""}},
    {"<a\\qb>", false, {true, "a\\qb", true, ""}},
    {"<b)c>)", false, {true, "b)c", true, ")"}},
    {"<foo(and(bar)>", false, {true, "foo(and(bar)", true, ""}},
    {"<a\nb>", false, {false, "", false, ""}},
    {"<a\rb>", false, {false, "", false, ""}},
    {"<a\\\nb>", false, {false, "", false, ""}},
    {"<a<b>", false, {false, "", false, ""}},
    {"<foo\\>", false, {false, "", false, ""}},
    {"<a", false, {false, "", false, ""}},
    // Bare destinations.
    {"a(b)c", false, {true, "a(b)c", false, ""}},
    {"a(b", false, {false, "", false, ""}},
    {"a)b", false, {true, "a", false, ")b"}},
    {"a\\)b", false, {true, "a)b", false, ""}},
    {"a\\qb", false, {true, "a\\qb", false, ""}},
    {"a b", false, {true, "a", false, " b"}},
    {"a\tb", false, {true, "a", false, "\tb"}},
    {"a\nb", false, {true, "a", false, "\nb"}},
    {"a\x01"
     "b",
     false,
     {true, "a", false,
      "\x01"
      "b"}},
    {"a\x7f"
     "b",
     false,
     {true, "a", false,
      "\x7f"
      "b"}},
    {"a\xc2\x85"
     "b c",
     false,
     {true,
      "a\xc2\x85"
      "b",
      false, " c"}},  // a C1 control is an ordinary character here
    {"a\xc2\x85"
     "b",
     true,
     {true, "a", false,
      "\xc2\x85"
      "b"}},  // but ends a bare URL
    {"\\&copy;)", false, {true, "&amp;copy;", false, ")"}},
    {"<\\&amp;>", false, {true, "&amp;amp;", true, ""}},
    // An escaped "#" or ";" that would go on a reference is written as one, so the escape ends
    // it; elsewhere it is the character itself.
    {"&amp\\;)", false, {true, "&amp&#59;", false, ")"}},
    {"<&#3\\;>", false, {true, "&#3&#59;", true, ""}},
    {"&\\#3;)", false, {true, "&&#35;3;", false, ")"}},
    {"&a\\#1;)", false, {true, "&a#1;", false, ")"}},
    {"a\\;b\\#c)", false, {true, "a;b#c", false, ")"}},
    {"&amp;\\;)", false, {true, "&amp;;", false, ")"}},
    {"&a-b\\;)", false, {true, "&a-b;", false, ")"}},
    // A name runs to 32 characters at most.
    {"&aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\\;)",
     false,
     {true, "&aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa&#59;", false, ")"}},
    {"&aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\\;)",
     false,
     {true, "&aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa;", false, ")"}},
    {"a\xc2\xa0"
     "b c",
     false,
     {true,
      "a\xc2\xa0"
      "b",
      false, " c"}},  // U+00A0 is not
    {"caf\xc3\xa9)", false, {true, "caf\xc3\xa9", false, ")"}},
    {")", false, {true, "", false, ")"}},
    {"", false, {true, "", false, ""}},
    {"foo(and(bar))", false, {true, "foo(and(bar))", false, ""}},
    {"foo(and(bar)", false, {false, "", false, ""}},
    {"foo\\(and\\(bar\\))", false, {true, "foo(and(bar)", false, ")"}},
    {"\\(foo\\))", false, {true, "(foo)", false, ")"}},
    {"foo\\)\\:)", false, {true, "foo):", false, ")"}},
    {"foo\\bar)", false, {true, "foo\\bar", false, ")"}},
    {"foo%20b&auml;)", false, {true, "foo%20b&auml;", false, ")"}},
    {"\"title\")", false, {true, "\"title\"", false, ")"}},
    {"a\\", false, {true, "a\\", false, ""}},
    {"a\\ b", false, {true, "a\\", false, " b"}},
    {"my_(url) 't'", false, {true, "my_(url)", false, " 't'"}},
    // Autolink mode.
    {"a/b.", true, {true, "a/b", false, "."}},
    {"a/b.c", true, {true, "a/b.c", false, ""}},
    {"a/b. c", true, {true, "a/b", false, ". c"}},
    {"a/b!<x", true, {true, "a/b", false, "!<x"}},
    {"a/b,,", true, {true, "a/b,", false, ","}},
    {"a?b&amp;c", true, {true, "a?b", false, "&amp;c"}},
    {"a?b&c", true, {true, "a?b&c", false, ""}},
    {"a\\b", true, {true, "a\\b", false, ""}},
    {"a\\)b", true, {true, "a\\", false, ")b"}},
    {"a<b", true, {true, "a", false, "<b"}},
    {"a(b)c", true, {true, "a(b)c", false, ""}},
    {"a(b", true, {false, "", false, ""}},
    {"a b", true, {true, "a", false, " b"}},
    // Plain destinations: every stop of the full scan.
    {"(a)b)c", false, {true, "(a)b", false, ")c"}},
    {"\xc3\xa9(x)y z", false, {true, "\xc3\xa9(x)y", false, " z"}},
    {"a\tb", false, {true, "a", false, "\tb"}},
    {"((a)", false, {false, "", false, ""}},
};

// Each row is scanned four times: plain and trivia scanner, each over both cursor kinds.
TEST(LinkHelperTest, TryParseUrlAcceptsAndRefuses) {
  for (const UrlCase& c : kUrlCases) {
    // The table index is not shown on failure, so the trace names the input that failed.
    SCOPED_TRACE("input \"" + Visible(c.Input) + "\"");
    EXPECT_EQ(ScanUrl(c.Input, c.Autolink), c.Expected);
    EXPECT_EQ(ScanUrl(c.Input, c.Autolink, true), c.Expected);
  }
}

TEST(LinkHelperTest, TryParseUrlDeepNestingIsOnePass) {
  // Deep enough that one call per parenthesis would need 200,000 frames, and a rescan per
  // parenthesis would take billions of steps. No time is asserted; such a scan would show as a
  // crash or a very slow test.
  const int depth = 200000;
  std::string url = std::string(depth, '(') + "x" + std::string(depth, ')');
  // The extra ")" has no partner, so the scan must stop right before it, with its nesting count
  // back at zero.
  UrlResult closed = ScanUrl(url + ")rest", false);
  EXPECT_TRUE(closed.Ok);
  EXPECT_EQ(closed.Link, url);
  EXPECT_EQ(closed.Rest, ")rest");
  // Without its last character the text has 200,000 opening and 199,999 closing parentheses, so
  // one is still open at the end.
  EXPECT_FALSE(ScanUrl(url.substr(0, url.size() - 1), false).Ok);
}

TEST(LinkHelperTest, TryParseUrlLongerThanTheStackBuffer) {
  std::string url(1000, 'u');
  // The only escape comes after 1,000 plain characters. Dropping its backslash makes the link
  // differ from the input, and everything gathered before it must survive: 1,002 input characters
  // give a link of 1,001.
  url += "\\*";
  UrlResult r = ScanUrl(url + " t", false);
  EXPECT_TRUE(r.Ok);
  EXPECT_EQ(r.Link, std::string(1000, 'u') + "*");
}

// --- Titles -------------------------------------------------------------------------------------

struct TitleResult {
  // The outcome of one title scan, with the enclosing characters already taken off the title.
  bool Ok;
  std::string Title;
  // The opening character, so a title in parentheses reports "(" and not ")". It is the null
  // character when there is no title.
  char Enclosing;
  std::string Rest;
  bool operator==(const TitleResult&) const = default;
};
std::ostream& operator<<(std::ostream& os, const TitleResult& r) {
  return os << "{ok=" << r.Ok << " title=\"" << Visible(r.Title) << "\" enclosing='" << r.Enclosing
            << "' rest=\"" << Visible(r.Rest) << "\"}";
}

// Works like ScanUrl: the flag picks the scanner, and a refused scan is reduced to one fixed form.
TitleResult ScanTitle(std::string_view text, bool trivia = false) {
  return OnBothCursors(text, [&](auto& cursor) {
    TitleResult r{};
    r.Ok = trivia ? LinkHelper::TryParseTitleTrivia(cursor, r.Title, r.Enclosing)
                  : LinkHelper::TryParseTitle(cursor, r.Title, r.Enclosing);
    if (r.Ok) {
      r.Rest = RestOf(text, cursor);
    } else {
      r.Title.clear();
      // Unlike Pointy in ScanUrl, this is reset, so the tests do not fix what a refused scan
      // leaves in it.
      r.Enclosing = '\0';
    }
    return r;
  });
}

struct TitleCase {
  std::string_view Input;
  TitleResult Expected;
};

// A title ends at the first unescaped match of its opener, so the other quote kind may stand
// inside freely. Within parentheses an unescaped "(" refuses the title: "(a(b)" fails, "(a\(b)"
// gives "a(b". Line endings are kept as written, CR LF included, but a later line of nothing or
// only white space refuses: "'a\n  \nb'" fails. Escapes of "&", "#" and ";" are written as in
// destinations.
const TitleCase kTitleCases[] = {
    {"\"title\" x", {true, "title", '"', " x"}},
    {"'title'", {true, "title", '\'', ""}},
    {"(title)", {true, "title", '(', ""}},
    {"''", {true, "", '\'', ""}},
    {"\"a\\\"b\"", {true, "a\"b", '"', ""}},
    {"\"a\\qb\"", {true, "a\\qb", '"', ""}},
    {"(a(b)", {false, "", '\0', ""}},
    {"(a\\(b)", {true, "a(b", '(', ""}},
    {"\"\xc3\xa9\" x", {true, "\xc3\xa9", '"', " x"}},
    {"\"ab", {false, "", '\0', ""}},
    {"(a\\)b)", {true, "a)b", '(', ""}},
    {"(title (with parens))", {false, "", '\0', ""}},
    {"'title \"and\" title'", {true, "title \"and\" title", '\'', ""}},
    {"\"title \\\"&quot;\"", {true, "title \"&quot;", '"', ""}},
    {"\"\\&copy;\"", {true, "&amp;copy;", '"', ""}},
    {"\"&amp\\;\"", {true, "&amp&#59;", '"', ""}},
    {"'&\\#x41;'", {true, "&&#35;x41;", '\'', ""}},
    {"\"foo\\\"bar\\baz\"", {true, "foo\"bar\\baz", '"', ""}},
    {"'a\nb'", {true, "a\nb", '\'', ""}},
    {"'a\r\nb'", {true, "a\r\nb", '\'', ""}},
    {"'a\rb'", {true, "a\rb", '\'', ""}},
    {"'\ntitle\nline1\nline2\n'", {true, "\ntitle\nline1\nline2\n", '\'', ""}},
    {"'a\\\nb'", {true, "a\\\nb", '\'', ""}},
    {"' \n b'", {true, " \n b", '\'', ""}},  // the first line never counts as blank
    {"'a\n  \nb'", {false, "", '\0', ""}},
    {"'a\n\t\nb'", {false, "", '\0', ""}},
    {"'a\n\nb'", {false, "", '\0', ""}},
    {"'a\r\n\r\nb'", {false, "", '\0', ""}},
    {"'title", {false, "", '\0', ""}},
    {"'a\\'", {false, "", '\0', ""}},
    {"title", {false, "", '\0', ""}},
    {"", {false, "", '\0', ""}},
};

// A refused row also checks that the text is not taken as a shorter title: "(title (with parens))"
// must fail as a whole.
TEST(LinkHelperTest, TryParseTitleAcceptsAndRefuses) {
  for (const TitleCase& c : kTitleCases) {
    SCOPED_TRACE("input \"" + Visible(c.Input) + "\"");
    EXPECT_EQ(ScanTitle(c.Input), c.Expected);
    EXPECT_EQ(ScanTitle(c.Input, true), c.Expected);
  }
}

// --- Labels -------------------------------------------------------------------------------------

struct LabelResult {
  // The outcome of one label scan. Label is the normalised text, while LabelSpan points at the
  // source, so their lengths can differ: "[ a   b ]" gives the three characters "a b" but the span
  // {2, 6}.
  bool Ok;
  std::string Label;
  Span LabelSpan;
  std::string Rest;
  bool operator==(const LabelResult&) const = default;
};
std::ostream& operator<<(std::ostream& os, const LabelResult& r) {
  return os << "{ok=" << r.Ok << " label=\"" << Visible(r.Label) << "\" span=(" << r.LabelSpan.first
            << "," << r.LabelSpan.second << ") rest=\"" << Visible(r.Rest) << "\"}";
}

// allowEmpty decides what brackets with nothing but white space give: "[   ]x" is refused without
// it, and with it gives an empty label, an empty span and the rest "x".
LabelResult ScanLabel(std::string_view text, bool allowEmpty, bool trivia = false) {
  return OnBothCursors(text, [&](auto& cursor) {
    LabelResult r{};
    SourceSpan span;
    r.Ok = trivia ? LinkHelper::TryParseLabelTrivia(cursor, allowEmpty, r.Label, span)
                  : LinkHelper::TryParseLabel(cursor, allowEmpty, r.Label, span);
    r.LabelSpan = ToPair(span);
    if (r.Ok) {
      r.Rest = RestOf(text, cursor);
    } else {
      r.Label.clear();
      // Label and span of a refused scan are set to fixed values, so the rows check only that it
      // is refused. The clearing done by the scanner itself is tested for whole definitions at the
      // end.
      r.LabelSpan = kNoSpan;
    }
    return r;
  });
}

struct LabelCase {
  std::string_view Input;
  // Passed straight to the scanner; only a few rows set it.
  bool AllowEmpty;
  LabelResult Expected;
};

// A label closes at the first unescaped "]", and an unescaped "[" before that refuses it.
// Backslashes pair up from the left: in "[bar\\]]" the second one is itself escaped, so the next
// "]" closes and one "]" is left over. Spans count bytes, not characters: in "[a", U+00A0, U+3000,
// "z]" the label covers 1 to 7, as the two wide characters take two and three bytes.
const LabelCase kLabelCases[] = {
    {"[foo]", false, {true, "foo", {1, 3}, ""}},
    {"[a]b", false, {true, "a", {1, 1}, "b"}},
    {"[ a   b ]", false, {true, "a b", {2, 6}, ""}},
    // Backslashes stay: labels are compared as written.
    {"[a\\]b]", false, {true, "a\\]b", {1, 4}, ""}},
    {"[\\[a]", false, {true, "\\[a", {1, 3}, ""}},
    {"[ref\\[]", false, {true, "ref\\[", {1, 5}, ""}},
    {"[bar\\\\]", false, {true, "bar\\\\", {1, 5}, ""}},
    {"[bar\\\\]]", false, {true, "bar\\\\", {1, 5}, "]"}},
    {"[Foo*bar\\]]", false, {true, "Foo*bar\\]", {1, 9}, ""}},
    {"[Foo\n  bar]", false, {true, "Foo bar", {1, 9}, ""}},
    {"[\nfoo\n]", false, {true, "foo", {2, 4}, ""}},
    {"[a\r\n\tb]", false, {true, "a b", {1, 5}, ""}},
    // U+00A0, U+3000 and U+2003 are label text: neither collapsed nor stripped.
    {"[a\xc2\xa0\xe3\x80\x80z]", false, {true, "a\xc2\xa0\xe3\x80\x80z", {1, 7}, ""}},
    {"[\xe2\x80\x83x\xe2\x80\x83]", false, {true, "\xe2\x80\x83x\xe2\x80\x83", {1, 7}, ""}},
    {"[\xc2\xa0]", false, {true, "\xc2\xa0", {1, 2}, ""}},
    {"[\xce\xb1\xce\xb2]", false, {true, "\xce\xb1\xce\xb2", {1, 4}, ""}},
    {"[*foo* bar]", false, {true, "*foo* bar", {1, 9}, ""}},
    {"[a\\!b]", false, {true, "a\\!b", {1, 4}, ""}},
    {"[foo\\!]", false, {true, "foo\\!", {1, 5}, ""}},
    {"[a\\ b]", false, {true, "a\\ b", {1, 4}, ""}},
    {"[\\a]", false, {true, "\\a", {1, 2}, ""}},
    {"[a[b]]", false, {false, "", kNoSpan, ""}},
    {"[ref[]", false, {false, "", kNoSpan, ""}},
    {"[[[foo]]]", false, {false, "", kNoSpan, ""}},
    {"[   ]", false, {false, "", kNoSpan, ""}},
    {"[\n ]", false, {false, "", kNoSpan, ""}},
    {"[]", false, {false, "", kNoSpan, ""}},
    {"[   ]x", true, {true, "", kNoSpan, "x"}},
    {"[]", true, {true, "", kNoSpan, ""}},
    {"[a", false, {false, "", kNoSpan, ""}},
    {"[a\\", false, {false, "", kNoSpan, ""}},
    {"a]", false, {false, "", kNoSpan, ""}},
    {"", false, {false, "", kNoSpan, ""}},
    // Labels that need no normalising, and their near neighbours that do.
    {"[a b c]x", false, {true, "a b c", {1, 5}, "x"}},
    {"[a  b]", false, {true, "a b", {1, 4}, ""}},
    {"[a ]", false, {true, "a", {1, 1}, ""}},
    {"[a\tb]", false, {true, "a b", {1, 3}, ""}},
    {"[a\xc2\xa0"
     "b]",
     false,
     {true,
      "a\xc2\xa0"
      "b",
      {1, 4},
      ""}},
    {"[a\xe3\x80\x80"
     "b]",
     false,
     {true,
      "a\xe3\x80\x80"
      "b",
      {1, 5},
      ""}},
    {"[\xc3\xa9 \xc3\xbc]", false, {true, "\xc3\xa9 \xc3\xbc", {1, 5}, ""}},
    {"[a\x7f"
     "b]",
     false,
     {true,
      "a\x7f"
      "b",
      {1, 3},
      ""}},
    {"[a[b]", false, {false, "", kNoSpan, ""}},
    {"[a b", false, {false, "", kNoSpan, ""}},
};

TEST(LinkHelperTest, TryParseLabelAcceptsAndRefuses) {
  for (const LabelCase& c : kLabelCases) {
    SCOPED_TRACE("input \"" + Visible(c.Input) + "\"");
    EXPECT_EQ(ScanLabel(c.Input, c.AllowEmpty), c.Expected);
    EXPECT_EQ(ScanLabel(c.Input, c.AllowEmpty, true), c.Expected);
  }
}

// The limit is 999 characters, counted after white space is collapsed and stripped. Counting bytes
// would refuse the 999 accented letters, which take 1,998 bytes.
TEST(LinkHelperTest, TryParseLabelCountsCodePointsAfterNormalisation) {
  struct LengthCase {
    std::string Label;
    bool Ok;
  };
  std::string accented999;
  // Appended in a loop because the fill constructor of std::string repeats a single char, and this
  // letter takes two bytes in UTF-8.
  for (int i = 0; i < 999; ++i) accented999 += "\xc3\xa9";
  // The row with the long run has 4,002 bytes but normalises to 500 + 1 + 498 = 999 characters, so
  // it passes. The last one gives 500 + 1 + 499 = 1,000 and is one too many.
  const LengthCase cases[] = {
      {std::string(999, 'a'), true},
      {std::string(1000, 'a'), false},
      {accented999, true},  // 1,998 bytes, 999 characters
      {accented999 + "\xc3\xa9", false},
      // Runs of white space count as one character, and outer white space not at all.
      {"  " + std::string(500, 'a') + std::string(3000, ' ') + std::string(498, 'b') + "  ", true},
      {std::string(500, 'a') + "\n\n" + std::string(499, 'b'), false},
  };
  for (const LengthCase& c : cases) {
    // Only the size is traced, since the labels are hundreds or thousands of characters long.
    SCOPED_TRACE("label of " + std::to_string(c.Label.size()) + " bytes");
    LabelResult r = ScanLabel("[" + c.Label + "]", false);
    EXPECT_EQ(r.Ok, c.Ok);
  }
}

TEST(LinkHelperTest, TryParseLabelStopsEarlyOnOverlongLabels) {
  // The scan gives up once the label is too long, without reading to the end of the text.
  std::string text = "[" + std::string(5000, 'a') + "]";
  // Uses a slice directly, because ScanLabel drops the cursor position of a refused scan and that
  // position is what is checked here.
  StringSlice slice(text);
  std::string label;
  SourceSpan span;
  EXPECT_FALSE(LinkHelper::TryParseLabel(slice, label, span));
  // The bound is the opening bracket, the longest allowed label and the one character that breaks
  // the limit. With a limit of 999 that is 1,001, while the closing bracket stands at 5,001.
  EXPECT_LE(slice.Start, 1 + LinkHelper::MaxLabelLength + 1);
}

// --- Inline link tails --------------------------------------------------------------------------

struct InlineLinkResult {
  // The outcome of scanning what follows a link's text, from "(" to the matching ")".
  bool Ok;
  std::string Link;
  // No value means that no title was written, while an empty string is a title that was written
  // empty: "(/url)" against "(/url "")".
  std::optional<std::string> Title;
  // Covers the destination as written, angle brackets and escapes included, so "(<>)" has an empty
  // link but the span {1, 2}, and "()" has no span.
  Span LinkSpan;
  // Includes the enclosing characters: in "(/uri "title")" the title is five characters long and
  // its span {6, 12} covers seven.
  Span TitleSpan;
  std::string Rest;
  bool operator==(const InlineLinkResult&) const = default;
};
std::ostream& operator<<(std::ostream& os, const InlineLinkResult& r) {
  os << "{ok=" << r.Ok << " link=\"" << Visible(r.Link) << "\" title=";
  // The missing title is printed as a bare null, so a failure message tells it from an empty one
  // in quotes.
  if (r.Title) {
    os << "\"" << Visible(*r.Title) << "\"";
  } else {
    os << "null";
  }
  return os << " linkSpan=(" << r.LinkSpan.first << "," << r.LinkSpan.second << ") titleSpan=("
            << r.TitleSpan.first << "," << r.TitleSpan.second << ") rest=\"" << Visible(r.Rest)
            << "\"}";
}

InlineLinkResult ScanInlineLink(std::string_view text) {
  return OnBothCursors(text, [&](auto& cursor) {
    InlineLinkResult r{};
    SourceSpan linkSpan, titleSpan;
    r.Ok = LinkHelper::TryParseInlineLink(cursor, r.Link, r.Title, linkSpan, titleSpan);
    r.LinkSpan = ToPair(linkSpan);
    r.TitleSpan = ToPair(titleSpan);
    if (r.Ok) {
      r.Rest = RestOf(text, cursor);
    } else {
      // The whole result is replaced, so a refused row says nothing about the outputs the scanner
      // leaves behind.
      r = InlineLinkResult{false, "", std::nullopt, kNoSpan, kNoSpan, ""};
    }
    return r;
  });
}

struct InlineLinkCase {
  std::string_view Input;
  InlineLinkResult Expected;
};

// Stands for "no title" in the tables, where an empty string would mean an empty title.
const std::optional<std::string> kNull;

// A title needs white space between it and the destination. After "<u>" a quote that follows
// directly refuses the link, but after a bare "/uri" the quotes simply belong to the destination.
// U+00A0 does not separate: it goes into a bare destination, and after the space that ended one it
// refuses the link. The white space may hold a line ending, yet "(foo\nbar)" fails because "bar"
// is neither a title nor ")".
const InlineLinkCase kInlineLinkCases[] = {
    {"(/uri \"title\")", {true, "/uri", "title", {1, 4}, {6, 12}, ""}},
    {"(/uri)x", {true, "/uri", kNull, {1, 4}, kNoSpan, "x"}},
    {"()", {true, "", kNull, kNoSpan, kNoSpan, ""}},
    {"(<>)", {true, "", kNull, {1, 2}, kNoSpan, ""}},
    {"(  )", {true, "", kNull, kNoSpan, kNoSpan, ""}},
    {"(./target.md)", {true, "./target.md", kNull, {1, 11}, kNoSpan, ""}},
    {"(</my uri>)", {true, "/my uri", kNull, {1, 9}, kNoSpan, ""}},
    {"(<b)c>)", {true, "b)c", kNull, {1, 5}, kNoSpan, ""}},
    {"(\\(foo\\))", {true, "(foo)", kNull, {1, 7}, kNoSpan, ""}},
    {"(foo(and(bar)))", {true, "foo(and(bar))", kNull, {1, 13}, kNoSpan, ""}},
    {"(foo\\(and\\(bar\\))", {true, "foo(and(bar)", kNull, {1, 15}, kNoSpan, ""}},
    {"(<foo(and(bar)>)", {true, "foo(and(bar)", kNull, {1, 14}, kNoSpan, ""}},
    {"(foo\\)\\:)", {true, "foo):", kNull, {1, 7}, kNoSpan, ""}},
    {"(#fragment)", {true, "#fragment", kNull, {1, 9}, kNoSpan, ""}},
    {"(foo\\bar)", {true, "foo\\bar", kNull, {1, 7}, kNoSpan, ""}},
    {"(\"title\")", {true, "\"title\"", kNull, {1, 7}, kNoSpan, ""}},
    {"(/url 'title')", {true, "/url", "title", {1, 4}, {6, 12}, ""}},
    {"(/url (title))", {true, "/url", "title", {1, 4}, {6, 12}, ""}},
    {"(/url \"\")", {true, "/url", "", {1, 4}, {6, 7}, ""}},
    {"(/url 'title \"and\" title')", {true, "/url", "title \"and\" title", {1, 4}, {6, 24}, ""}},
    {"(   /uri\n  \"title\"  )", {true, "/uri", "title", {4, 7}, {11, 17}, ""}},
    {"(/url\xc2\xa0\"title\")", {true, "/url\xc2\xa0\"title\"", kNull, {1, 13}, kNoSpan, ""}},
    {"(\xc2\xa0/u)", {true, "\xc2\xa0/u", kNull, {1, 4}, kNoSpan, ""}},
    {"(/u \xc2\xa0\"t\")", {false, "", kNull, kNoSpan, kNoSpan, ""}},
    {"(/u \"t\"\xc2\xa0)", {false, "", kNull, kNoSpan, kNoSpan, ""}},
    {"(/uri\"title\")", {true, "/uri\"title\"", kNull, {1, 11}, kNoSpan, ""}},
    {"(<u>\"t\")", {false, "", kNull, kNoSpan, kNoSpan, ""}},
    {"(/my uri)", {false, "", kNull, kNoSpan, kNoSpan, ""}},
    {"(foo\nbar)", {false, "", kNull, kNoSpan, kNoSpan, ""}},
    {"(<foo\nbar>)", {false, "", kNull, kNoSpan, kNoSpan, ""}},
    {"(<foo\\>)", {false, "", kNull, kNoSpan, kNoSpan, ""}},
    {"(foo(and(bar))", {false, "", kNull, kNoSpan, kNoSpan, ""}},
    {"(/url \"title \"and\" title\")", {false, "", kNull, kNoSpan, kNoSpan, ""}},
    {"(/url 'title' x)", {false, "", kNull, kNoSpan, kNoSpan, ""}},
    {"(/url 'title", {false, "", kNull, kNoSpan, kNoSpan, ""}},
    {"(/url", {false, "", kNull, kNoSpan, kNoSpan, ""}},
    {"(not a link)", {false, "", kNull, kNoSpan, kNoSpan, ""}},
    {"/uri)", {false, "", kNull, kNoSpan, kNoSpan, ""}},
};

TEST(LinkHelperTest, TryParseInlineLinkAcceptsAndRefuses) {
  for (const InlineLinkCase& c : kInlineLinkCases) {
    SCOPED_TRACE("input \"" + Visible(c.Input) + "\"");
    EXPECT_EQ(ScanInlineLink(c.Input), c.Expected);
  }
}

// The plain outcome together with the pieces needed to write the link back as it stood: the white
// space runs, and the raw destination and title without their enclosing characters.
struct InlineTriviaResult {
  InlineLinkResult Plain;
  Span TriviaBeforeUrl, TriviaAfterUrl, TriviaAfterTitle, RawUrl, RawTitle;
  char Enclosing;
  bool Pointy;
  bool operator==(const InlineTriviaResult&) const = default;
};

// Unlike ScanInlineLink, this does not reset a refused result. Both cursor kinds must therefore
// leave the same outputs on refusal too, though the tests do not compare those with fixed values.
InlineTriviaResult ScanInlineLinkTrivia(std::string_view text) {
  return OnBothCursors(text, [&](auto& cursor) {
    InlineTriviaResult r{};
    SourceSpan linkSpan, titleSpan;
    InlineLinkTrivia trivia;
    r.Plain.Ok = LinkHelper::TryParseInlineLinkTrivia(cursor, r.Plain.Link, r.Plain.Title, linkSpan,
                                                      titleSpan, trivia);
    r.Plain.LinkSpan = ToPair(linkSpan);
    r.Plain.TitleSpan = ToPair(titleSpan);
    // The rest is read only after success; where the cursor stands after a refusal is not part of
    // the result.
    r.Plain.Rest = r.Plain.Ok ? RestOf(text, cursor) : "";
    r.TriviaBeforeUrl = ToPair(trivia.TriviaBeforeUrl);
    r.TriviaAfterUrl = ToPair(trivia.TriviaAfterUrl);
    r.TriviaAfterTitle = ToPair(trivia.TriviaAfterTitle);
    r.RawUrl = ToPair(trivia.RawUrl);
    r.RawTitle = ToPair(trivia.RawTitle);
    r.Enclosing = trivia.TitleEnclosingCharacter;
    r.Pointy = trivia.UrlHasPointyBrackets;
    return r;
  });
}

TEST(LinkHelperTest, TryParseInlineLinkTriviaGivesThePlainResultsAndTheWhiteSpace) {
  for (const InlineLinkCase& c : kInlineLinkCases) {
    SCOPED_TRACE("input \"" + Visible(c.Input) + "\"");
    InlineTriviaResult r = ScanInlineLinkTrivia(c.Input);
    InlineLinkResult expected = c.Expected;
    if (expected.Ok && !expected.Title) expected.Title = "";  // no title: empty, not null
    EXPECT_EQ(r.Plain.Ok, expected.Ok);
    // For a refused row only the refusal is checked, as the other fields hold whatever the scanner
    // left.
    if (!expected.Ok) continue;
    EXPECT_EQ(r.Plain, expected);
  }

  // "(  <a b>  'c'  )x"
  InlineTriviaResult full = ScanInlineLinkTrivia("(  <a b>  'c'  )x");
  // By index: "(" 0, spaces 1-2, "<a b>" 3-7, spaces 8-9, the quoted c 10-12, spaces 13-14, ")"
  // 15, "x" 16. Together the pieces cover all that lies between the parentheses.
  EXPECT_EQ(full.Plain, (InlineLinkResult{true, "a b", "c", {3, 7}, {10, 12}, "x"}));
  EXPECT_EQ(full.TriviaBeforeUrl, Span(1, 2));
  // One character in from each end of the link span {3, 7}, as the angle brackets are left out.
  EXPECT_EQ(full.RawUrl, Span(4, 6));
  EXPECT_EQ(full.TriviaAfterUrl, Span(8, 9));
  EXPECT_EQ(full.RawTitle, Span(11, 11));
  EXPECT_EQ(full.TriviaAfterTitle, Span(13, 14));
  EXPECT_EQ(full.Enclosing, '\'');
  EXPECT_TRUE(full.Pointy);

  // "(/u )": no title, trailing white space after the destination.
  InlineTriviaResult bare = ScanInlineLinkTrivia("(/u )");
  EXPECT_EQ(bare.Plain, (InlineLinkResult{true, "/u", "", {1, 2}, kNoSpan, ""}));
  EXPECT_EQ(bare.TriviaBeforeUrl, kNoSpan);
  // Without brackets the raw destination and the link span are the same.
  EXPECT_EQ(bare.RawUrl, Span(1, 2));
  // White space before ")" counts as following the destination when there is no title, and the
  // piece after the title stays empty.
  EXPECT_EQ(bare.TriviaAfterUrl, Span(3, 3));
  EXPECT_EQ(bare.TriviaAfterTitle, kNoSpan);
  EXPECT_EQ(bare.RawTitle, kNoSpan);
  EXPECT_EQ(bare.Enclosing, '\0');
  EXPECT_FALSE(bare.Pointy);

  // "(<>)": the raw destination inside the brackets is empty.
  EXPECT_EQ(ScanInlineLinkTrivia("(<>)").RawUrl, kNoSpan);
}

// --- Reference definitions ----------------------------------------------------------------------

struct DefinitionResult {
  // The outcome of scanning one reference definition: label, colon, destination and an optional
  // title.
  bool Ok;
  std::string Label;
  std::string Url;
  std::optional<std::string> Title;
  // The label span covers the trimmed text inside the square brackets, while the other two include
  // their angle brackets or quotes. In "[foo]: <>" the destination is empty but its span is {7,
  // 8}.
  Span LabelSpan, UrlSpan, TitleSpan;
  std::string Rest;
  bool operator==(const DefinitionResult&) const = default;
};
std::ostream& operator<<(std::ostream& os, const DefinitionResult& r) {
  os << "{ok=" << r.Ok << " label=\"" << Visible(r.Label) << "\" url=\"" << Visible(r.Url)
     << "\" title=";
  if (r.Title) {
    os << "\"" << Visible(*r.Title) << "\"";
  } else {
    os << "null";
  }
  return os << " spans=(" << r.LabelSpan.first << "," << r.LabelSpan.second << ")("
            << r.UrlSpan.first << "," << r.UrlSpan.second << ")(" << r.TitleSpan.first << ","
            << r.TitleSpan.second << ") rest=\"" << Visible(r.Rest) << "\"}";
}

// Fills the parts that the two definition scans share. It writes into r and also returns a copy,
// so a caller can use either. Nothing is reset on refusal, which makes the refused rows check that
// the scanner itself leaves its text, title and spans empty.
template <class Cursor>
DefinitionResult Collect(bool ok, std::string_view text, const Cursor& cursor, DefinitionResult& r,
                         SourceSpan labelSpan, SourceSpan urlSpan, SourceSpan titleSpan) {
  r.Ok = ok;
  r.LabelSpan = ToPair(labelSpan);
  r.UrlSpan = ToPair(urlSpan);
  r.TitleSpan = ToPair(titleSpan);
  // The cursor position after a refusal is not compared.
  r.Rest = ok ? RestOf(text, cursor) : "";
  return r;
}

// Label, destination and title are written by the scanner straight into r; Collect adds the rest.
DefinitionResult ScanDefinition(std::string_view text) {
  return OnBothCursors(text, [&](auto& cursor) {
    DefinitionResult r{};
    SourceSpan labelSpan, urlSpan, titleSpan;
    bool ok = LinkHelper::TryParseLinkReferenceDefinition(cursor, r.Label, r.Url, r.Title,
                                                          labelSpan, urlSpan, titleSpan);
    return Collect(ok, text, cursor, r, labelSpan, urlSpan, titleSpan);
  });
}

struct DefinitionCase {
  std::string_view Input;
  DefinitionResult Expected;
};

// What every refused definition must look like, down to the empty spans, even if its label and
// destination had already been read.
const DefinitionResult kRefused{false, "", "", std::nullopt, kNoSpan, kNoSpan, kNoSpan, ""};

// After a title the cursor stops on the last character of the line ending, so "\r\nnext" leaves
// "\nnext". Without one, the line ending and the white space around it are consumed: "[\nfoo\n]:
// /url\nbar" leaves "bar". The colon must directly follow the bracket, and a destination must be
// there, though it may be written empty as "<>". Text on the destination's own line that is not a
// valid title refuses the definition, since there is no earlier line end to fall back to.
const DefinitionCase kDefinitionCases[] = {
    {"[a]: /u", {true, "a", "/u", kNull, {1, 1}, {5, 6}, kNoSpan, ""}},
    {"[a]:/u", {true, "a", "/u", kNull, {1, 1}, {4, 5}, kNoSpan, ""}},
    {"[foo]: /url \"title\"", {true, "foo", "/url", "title", {1, 3}, {7, 10}, {12, 18}, ""}},
    {"[foo]: /url \"title\"\n[bar]: /b",
     {true, "foo", "/url", "title", {1, 3}, {7, 10}, {12, 18}, "\n[bar]: /b"}},
    {"[a]: /u 't'\r\nnext", {true, "a", "/u", "t", {1, 1}, {5, 6}, {8, 10}, "\nnext"}},
    {"[a]: /u 't'  \rnext", {true, "a", "/u", "t", {1, 1}, {5, 6}, {8, 10}, "\rnext"}},
    {"[a]: /u 't' \t", {true, "a", "/u", "t", {1, 1}, {5, 6}, {8, 10}, ""}},
    {"[foo]: \n      /url  \n           'the title'  ",
     {true, "foo", "/url", "the title", {1, 3}, {14, 17}, {32, 42}, ""}},
    {"[Foo*bar\\]]:my_(url) 'title (with parens)'",
     {true, "Foo*bar\\]", "my_(url)", "title (with parens)", {1, 9}, {12, 19}, {21, 41}, ""}},
    {"[Foo bar]:\n<my url>\n'title'",
     {true, "Foo bar", "my url", "title", {1, 7}, {11, 18}, {20, 26}, ""}},
    {"[foo]: /url '\ntitle\nline1\nline2\n'",
     {true, "foo", "/url", "\ntitle\nline1\nline2\n", {1, 3}, {7, 10}, {12, 32}, ""}},
    {"[foo]:\n/url", {true, "foo", "/url", kNull, {1, 3}, {7, 10}, kNoSpan, ""}},
    {"[foo]: <>", {true, "foo", "", kNull, {1, 3}, {7, 8}, kNoSpan, ""}},
    {"[foo]: /url\\bar\\*baz \"foo\\\"bar\\baz\"",
     {true, "foo", "/url\\bar*baz", "foo\"bar\\baz", {1, 3}, {7, 19}, {21, 34}, ""}},
    {"[\nfoo\n]: /url\nbar", {true, "foo", "/url", kNull, {2, 4}, {9, 12}, kNoSpan, "bar"}},
    {"[foo]: /foo-url \"foo\"\n[bar]: /bar-url",
     {true, "foo", "/foo-url", "foo", {1, 3}, {7, 14}, {16, 20}, "\n[bar]: /bar-url"}},
    {"[bar]: /bar-url\n  \"bar\"\n[baz]",
     {true, "bar", "/bar-url", "bar", {1, 3}, {7, 14}, {18, 22}, "\n[baz]"}},
    {"[a]: /u  \n", {true, "a", "/u", kNull, {1, 1}, {5, 6}, kNoSpan, ""}},
    // Quotes directly after a bare destination belong to it.
    {"[a]: /u't'", {true, "a", "/u't'", kNull, {1, 1}, {5, 9}, kNoSpan, ""}},
    // A title that does not parse, or has more text after it on its line, is dropped when a
    // line ending came before it: the definition ends at the destination.
    {"[foo]: /url\n\"title\" ok",
     {true, "foo", "/url", kNull, {1, 3}, {7, 10}, kNoSpan, "\n\"title\" ok"}},
    {"[a]: /u\n't", {true, "a", "/u", kNull, {1, 1}, {5, 6}, kNoSpan, "\n't"}},
    {"[a]: /u\n't' x", {true, "a", "/u", kNull, {1, 1}, {5, 6}, kNoSpan, "\n't' x"}},
    // Refused.
    {"[foo]: /url \"title\" ok", kRefused},
    {"[a]: /u 't' x", kRefused},
    {"[a]: /u 't", kRefused},
    {"[foo]: /url 'title\n\nwith blank line'", kRefused},
    {"[foo]: <bar>(baz)", kRefused},
    {"[a]: <u>'t'", kRefused},
    {"[a]: /u x", kRefused},
    {"[foo]:", kRefused},
    {"[foo]:\n", kRefused},
    {"[foo]:  \n  ", kRefused},
    {"[a] : /u", kRefused},
    {"[a]", kRefused},
    {"[ ]: /u", kRefused},
    {"[]: /uri", kRefused},
    {"[ref[]: /uri", kRefused},
    {"[ref[bar]]: /uri", kRefused},
    {"[a]: <u", kRefused},
    {"[a]: (u", kRefused},
    {"a]: /u", kRefused},
    {"", kRefused},
};

// Compares whole results, so a refused row checks the cleared outputs and not just the return
// value.
TEST(LinkHelperTest, TryParseLinkReferenceDefinitionAcceptsAndRefuses) {
  for (const DefinitionCase& c : kDefinitionCases) {
    SCOPED_TRACE("input \"" + Visible(c.Input) + "\"");
    EXPECT_EQ(ScanDefinition(c.Input), c.Expected);
  }
}

// The plain outcome plus the pieces between and inside its parts, listed in the order in which
// they stand in the text.
struct DefinitionTriviaResult {
  DefinitionResult Plain;
  Span TriviaBeforeLabel, LabelWithTrivia, TriviaBeforeUrl, RawUrl, TriviaBeforeTitle, RawTitle,
      TriviaAfterTitle;
  bool Pointy;
  char Enclosing;
  // The kind of line ending that closed the definition, or None if the text ended first or the
  // ending went into a white space piece.
  NewLine EndOfLine;
  bool operator==(const DefinitionTriviaResult&) const = default;
};

DefinitionTriviaResult ScanDefinitionTrivia(std::string_view text) {
  return OnBothCursors(text, [&](auto& cursor) {
    DefinitionTriviaResult r{};
    SourceSpan labelSpan, urlSpan, titleSpan;
    LinkReferenceDefinitionTrivia trivia;
    bool ok = LinkHelper::TryParseLinkReferenceDefinitionTrivia(
        cursor, r.Plain.Label, r.Plain.Url, r.Plain.Title, labelSpan, urlSpan, titleSpan, trivia);
    // Writes into r.Plain in place, so the returned copy is not needed.
    Collect(ok, text, cursor, r.Plain, labelSpan, urlSpan, titleSpan);
    r.TriviaBeforeLabel = ToPair(trivia.TriviaBeforeLabel);
    r.LabelWithTrivia = ToPair(trivia.LabelWithTrivia);
    r.TriviaBeforeUrl = ToPair(trivia.TriviaBeforeUrl);
    r.RawUrl = ToPair(trivia.RawUrl);
    r.TriviaBeforeTitle = ToPair(trivia.TriviaBeforeTitle);
    r.RawTitle = ToPair(trivia.RawTitle);
    r.TriviaAfterTitle = ToPair(trivia.TriviaAfterTitle);
    r.Pointy = trivia.UrlHasPointyBrackets;
    r.Enclosing = trivia.TitleEnclosingCharacter;
    r.EndOfLine = trivia.NewLine;
    return r;
  });
}

// Here a missing title is null in both variants, unlike for inline links, so the rows can be
// compared as they stand, refused ones included.
TEST(LinkHelperTest, TryParseLinkReferenceDefinitionTriviaGivesThePlainResults) {
  for (const DefinitionCase& c : kDefinitionCases) {
    SCOPED_TRACE("input \"" + Visible(c.Input) + "\"");
    EXPECT_EQ(ScanDefinitionTrivia(c.Input).Plain, c.Expected);
  }
}

TEST(LinkHelperTest, TryParseLinkReferenceDefinitionTriviaPieces) {
  // 0-1 spaces, [ a ] at 2-6, ':' 7, spaces 8-9, <u> 10-12, spaces 13-14, 't' 15-17,
  // spaces 18-19, line feed 20.
  DefinitionTriviaResult full = ScanDefinitionTrivia("  [ a ]:  <u>  't'  \nrest");
  EXPECT_EQ(full.Plain,
            (DefinitionResult{true, "a", "u", "t", {4, 4}, {10, 12}, {15, 17}, "\nrest"}));
  EXPECT_EQ(full.TriviaBeforeLabel, Span(0, 1));
  // Everything between the square brackets, spaces included, where the label span {4, 4} holds
  // only the "a".
  EXPECT_EQ(full.LabelWithTrivia, Span(3, 5));
  EXPECT_EQ(full.TriviaBeforeUrl, Span(8, 9));
  EXPECT_EQ(full.RawUrl, Span(11, 11));
  EXPECT_TRUE(full.Pointy);
  EXPECT_EQ(full.TriviaBeforeTitle, Span(13, 14));
  EXPECT_EQ(full.RawTitle, Span(16, 16));
  EXPECT_EQ(full.Enclosing, '\'');
  // The line feed at 20 is not part of this run. It is reported by kind in EndOfLine, and the
  // cursor still stands on it, as the rest "\nrest" shows.
  EXPECT_EQ(full.TriviaAfterTitle, Span(18, 19));
  EXPECT_EQ(full.EndOfLine, NewLine::LineFeed);

  // A title line ended by CR LF, and one at the end of the text.
  DefinitionTriviaResult crlf = ScanDefinitionTrivia("[a]: /u 't' \r\nx");
  // The space at 11 only; the CR at 12 and the LF at 13 are reported together as one kind.
  EXPECT_EQ(crlf.TriviaAfterTitle, Span(11, 11));
  EXPECT_EQ(crlf.EndOfLine, NewLine::CarriageReturnLineFeed);
  EXPECT_EQ(crlf.TriviaBeforeLabel, kNoSpan);
  EXPECT_FALSE(crlf.Pointy);
  EXPECT_EQ(crlf.RawUrl, Span(5, 6));
  DefinitionTriviaResult atEnd = ScanDefinitionTrivia("[a]: /u 't'");
  // The closing quote is the last character, so there is neither white space nor a line ending to
  // report.
  EXPECT_EQ(atEnd.TriviaAfterTitle, kNoSpan);
  EXPECT_EQ(atEnd.EndOfLine, NewLine::None);

  // No title: the white space after the destination up to the last line ending.
  DefinitionTriviaResult noTitle = ScanDefinitionTrivia("[a]: /u  \r\nrest");
  EXPECT_TRUE(noTitle.Plain.Ok);
  EXPECT_EQ(noTitle.Plain.Rest, "rest");
  // The spaces at 7 and 8, without the CR LF at 9 and 10. That ending is consumed all the same, so
  // the rest starts at "rest".
  EXPECT_EQ(noTitle.TriviaBeforeTitle, Span(7, 8));
  EXPECT_EQ(noTitle.EndOfLine, NewLine::CarriageReturnLineFeed);
  EXPECT_EQ(noTitle.RawTitle, kNoSpan);
  EXPECT_EQ(noTitle.Enclosing, '\0');

  // Spaces after that line ending: no line-ending kind, the span takes the whole run.
  DefinitionTriviaResult indented = ScanDefinitionTrivia("[a]: /u\n  rest");
  EXPECT_EQ(indented.Plain.Rest, "rest");
  // The line feed at 7 and the spaces at 8 and 9.
  EXPECT_EQ(indented.TriviaBeforeTitle, Span(7, 9));
  EXPECT_EQ(indented.EndOfLine, NewLine::None);

  // A dropped title leaves every title piece empty.
  DefinitionTriviaResult dropped = ScanDefinitionTrivia("[a]: /u\n't' x");
  EXPECT_TRUE(dropped.Plain.Ok);
  EXPECT_EQ(dropped.Plain.Title, std::nullopt);
  // The white space read on the way to the title is given up together with it: the definition ends
  // right after "/u", and the line ending stays in the rest.
  EXPECT_EQ(dropped.TriviaBeforeTitle, kNoSpan);
  EXPECT_EQ(dropped.RawTitle, kNoSpan);
  EXPECT_EQ(dropped.TriviaAfterTitle, kNoSpan);
  EXPECT_EQ(dropped.Enclosing, '\0');
  EXPECT_EQ(dropped.EndOfLine, NewLine::None);
  // Pieces read before the title are not touched when it is dropped.
  EXPECT_EQ(dropped.RawUrl, Span(5, 6));
}

TEST(LinkHelperTest, TryParseLinkReferenceDefinitionClearsResultsOnFailure) {
  // The stray "x" is found only after label, destination and title have all been read, so there is
  // something to clear in every output.
  StringSlice slice("[a]: /u 't' x");
  // Old values are put in first because ScanDefinition starts from empty ones and could not tell a
  // cleared output from one that was never written.
  std::string label = "old", url = "old";
  std::optional<std::string> title = "old";
  SourceSpan labelSpan(1, 2), urlSpan(1, 2), titleSpan(1, 2);
  EXPECT_FALSE(LinkHelper::TryParseLinkReferenceDefinition(slice, label, url, title, labelSpan,
                                                           urlSpan, titleSpan));
  EXPECT_EQ(label, "");
  EXPECT_EQ(url, "");
  EXPECT_EQ(title, std::nullopt);
  // Asks only for an empty span here; the refused rows of the table pin the exact pair {0, -1}.
  EXPECT_TRUE(labelSpan.IsEmpty());
  EXPECT_TRUE(urlSpan.IsEmpty());
  EXPECT_TRUE(titleSpan.IsEmpty());
}

}  // namespace
}  // namespace ZarodorTests
