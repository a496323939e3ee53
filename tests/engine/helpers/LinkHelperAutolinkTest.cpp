/*
 * Checks the parts of link handling that work on plain text: autolinks in angle brackets, domain
 * validation, and two ways of making an identifier from a heading. An accepted autolink moves the
 * slice past its '>' and returns a view of the text between the brackets, with a flag for e-mail
 * addresses. The domain check takes a whole link and the offset where its domain starts. Urilize
 * folds separators together and trims them, while UrilizeAsGfm maps characters one at a time.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "engine/helpers/LinkHelper.h"
#include "engine/helpers/StringSlice.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;
using namespace Zarodor::Helpers;

// --- Autolinks ----------------------------------------------------------------------------------

struct AutolinkCase {
  // Owns its text, since some inputs are put together at run time. The slice and the link view it,
  // so the case must stay in place while they are in use.
  std::string Input;
  bool Ok;
  std::string Link;
  bool IsEmail;
  // What the slice still holds after the closing '>'; compared for accepted inputs.
  std::string Rest;
};

TEST(LinkHelperAutolinkTest, TryParseAutolinkAcceptsAndRefuses) {
  // These sit on both sides of the limits: 32 characters for a scheme and 63 for a domain label.
  const std::string scheme32(32, 's');
  const std::string scheme33(33, 's');
  const std::string label63(63, 'd');
  const std::string label64(64, 'd');
  // The part before '@' is not bound by the scheme's limit of 32, and 300 characters pass.
  const std::string longLocal(300, 'l');
  // A scheme has 2 to 32 characters and starts with a letter, so "<m:abc>" fails. After the colon,
  // spaces, control characters and '<' are refused, but the rest may be empty. "MAILTO:" makes a
  // URI, not an address. A domain label may not be empty or begin or end with '-', and the domain
  // needs no period, as "<1@x>" shows.
  const AutolinkCase cases[] = {
      // URIs.
      {"<abc:d>", true, "abc:d", false, ""},
      {"<a+b.c-d:x>z", true, "a+b.c-d:x", false, "z"},
      {"<http://foo.bar.baz>", true, "http://foo.bar.baz", false, ""},
      {"<https://foo.bar.baz/test?q=hello&id=22&boolean>", true,
       "https://foo.bar.baz/test?q=hello&id=22&boolean", false, ""},
      {"<irc://foo.bar:2233/baz>", true, "irc://foo.bar:2233/baz", false, ""},
      {"<MAILTO:FOO@BAR.BAZ>", true, "MAILTO:FOO@BAR.BAZ", false, ""},
      {"<a+b+c:d>", true, "a+b+c:d", false, ""},
      {"<made-up-scheme://foo,bar>", true, "made-up-scheme://foo,bar", false, ""},
      {"<https://../>", true, "https://../", false, ""},
      {"<localhost:5001/foo>", true, "localhost:5001/foo", false, ""},
      {"<https://example.com/\\[\\>", true, "https://example.com/\\[\\", false, ""},
      {"<abc:>", true, "abc:", false, ""},
      {"<abc:\xc3\xa9t\xc3\xa9>", true, "abc:\xc3\xa9t\xc3\xa9", false, ""},
      {"<" + scheme32 + ":x>", true, scheme32 + ":x", false, ""},
      {"<" + scheme33 + ":x>", false, "", false, ""},
      {"<ab:c>", true, "ab:c", false, ""},
      {"<m:abc>", false, "", false, ""},
      {"<abc:d e>", false, "", false, ""},
      {"<https://foo.bar/baz bim>", false, "", false, ""},
      {"<abc:d<e>", false, "", false, ""},
      {"<abc:d\te>", false, "", false, ""},
      {"<abc:d\x7f>", false, "", false, ""},
      {"<abc:d", false, "", false, ""},
      {"<1abc:x>", false, "", false, ""},
      {"<a_b:x>", false, "", false, ""},  // "_" makes it an address, which needs "@"
      // E-mail addresses.
      {"<foo@bar.example.com>", true, "foo@bar.example.com", true, ""},
      {"<foo+special@Bar.baz-bar0.com>x", true, "foo+special@Bar.baz-bar0.com", true, "x"},
      {"<a.b_c!#$%&'*/=?^`{|}~-@x.y>", true, "a.b_c!#$%&'*/=?^`{|}~-@x.y", true, ""},
      {"<1@x>", true, "1@x", true, ""},
      {"<_@x>", true, "_@x", true, ""},
      {"<" + longLocal + "@x.y>", true, longLocal + "@x.y", true, ""},
      {"<a@b-c>", true, "a@b-c", true, ""},
      {"<a@b.c-d>", true, "a@b.c-d", true, ""},
      {"<a@" + label63 + ".x>", true, "a@" + label63 + ".x", true, ""},
      {"<a@" + label64 + ".x>", false, "", false, ""},
      {"<a@" + label64 + ">", false, "", false, ""},
      {"<a@b.c->", false, "", false, ""},
      {"<a@-b.c>", false, "", false, ""},
      {"<a@b-.c>", false, "", false, ""},
      {"<a@.b>", false, "", false, ""},
      {"<a@b..c>", false, "", false, ""},
      {"<a@b.>", false, "", false, ""},
      {"<a@>", false, "", false, ""},
      {"<a@b_c>", false, "", false, ""},
      {"<a@b", false, "", false, ""},
      {"<foo\\+@bar.example.com>", false, "", false, ""},
      {"<@b.c>", false, "", false, ""},
      // Neither.
      {"<>", false, "", false, ""},
      {"< https://foo.bar >", false, "", false, ""},
      {"<foo.bar.baz>", false, "", false, ""},
      {"<\xc3\xa9t\xc3\xa9:x>", false, "", false, ""},
      {"https://example.com", false, "", false, ""},
      {"", false, "", false, ""},
  };
  for (const AutolinkCase& c : cases) {
    SCOPED_TRACE("input \"" + c.Input + "\"");
    StringSlice slice(c.Input);
    std::string_view link = "unset";
    // Starts as true, so a URI has to set it to false to match.
    bool isEmail = true;
    bool ok = LinkHelper::TryParseAutolink(slice, link, isEmail);
    // A wrong answer ends the test here, as the values compared below have no meaning then.
    ASSERT_EQ(ok, c.Ok);
    if (!ok) continue;
    EXPECT_EQ(link, c.Link);
    EXPECT_EQ(isEmail, c.IsEmail);
    EXPECT_EQ(slice.AsSpan(), c.Rest);
    // The link text views the source text: nothing was copied.
    EXPECT_EQ(link.data(), c.Input.data() + 1);
  }
}

TEST(LinkHelperAutolinkTest, TryParseAutolinkStaysInsideTheSlice) {
  // The ">" after the slice's end is not part of it.
  const std::string uri = "<abc:def>";
  // The text's '>' is at index 8 and the slice ends at 7.
  StringSlice slice(uri, 0, 7);
  std::string_view link;
  bool isEmail;
  EXPECT_FALSE(LinkHelper::TryParseAutolink(slice, link, isEmail));
  const std::string address = "<a@b.c>";
  // The same cut for an address: index 5 is the "c", and the '>' follows at 6.
  StringSlice cut(address, 0, 5);
  EXPECT_FALSE(LinkHelper::TryParseAutolink(cut, link, isEmail));
  // A slice that starts inside a text.
  const std::string inner = "xx<a@b.c>yy";
  StringSlice middle(inner, 2, 10);
  ASSERT_TRUE(LinkHelper::TryParseAutolink(middle, link, isEmail));
  EXPECT_EQ(link, "a@b.c");
  // The '>' is at index 8 of the whole text, so the cursor stands on the first "y".
  EXPECT_EQ(middle.Start, 9);
}

// --- Domains ------------------------------------------------------------------------------------

struct DomainCase {
  std::string_view Link;
  int DomainStart;
  // Lifts the need for a period, but not the need for non-empty segments: "abc" passes with it and
  // "a." still fails.
  bool AllowWithoutPeriod;
  bool Valid;
};

TEST(LinkHelperAutolinkTest, IsValidDomain) {
  // The domain ends at '/', '?', '#' or ':', and what follows is not looked at, so "a.b/ x y"
  // passes. An underscore is refused in the last two segments but allowed before them: "a_b.c.d"
  // is valid, "a.b_c.d" and "a.b.c_d" are not. Empty segments are refused wherever they stand.
  const DomainCase cases[] = {
      {"a_b.c.d", 0, false, true},
      {"a.b_c.d", 0, false, false},
      {"a.b.c_d", 0, false, false},
      {"abc", 0, false, false},
      {"abc", 0, true, true},
      {"a.b/", 0, false, true},
      {"a.b/ x y", 0, false, true},
      {"a.b#x", 0, false, true},
      {"a.b:80", 0, false, true},
      {"a.b?q", 0, false, true},
      {"a b.c", 0, false, false},
      {"a..b", 0, false, false},
      {".a.b", 0, false, false},
      {"a.b.", 0, false, false},
      {"a.", 0, true, false},
      {"a.b!", 0, false, false},
      {"", 0, true, false},
      {"http://www.example.com/path", 7, false, true},
      {"http://www_x.example.com", 7, false, true},
      {"http://example.com_x", 7, false, false},
      {"http://localhost", 7, true, true},
      {"http://localhost", 7, false, false},
      {"\xc3\xa9t\xc3\xa9.fr", 0, false, true},  // letters of other scripts
      {"a\xe2\x82\xac.b", 0, false, true},       // U+20AC, a symbol, is allowed
      {"a\xe2\x80\x94"
       "b.c",
       0, false, false},  // U+2014, a dash, is not
      {"a\xe3\x80\x80"
       "b.c",
       0, false, false},  // U+3000, a space separator
      {"a\x7f"
       "b.c",
       0, false, true},  // control characters pass
  };
  for (const DomainCase& c : cases) {
    SCOPED_TRACE("domain of \"" + std::string(c.Link) + "\" from " + std::to_string(c.DomainStart));
    EXPECT_EQ(LinkHelper::IsValidDomain(c.Link, c.DomainStart, c.AllowWithoutPeriod), c.Valid);
  }
}

// --- Identifiers --------------------------------------------------------------------------------

struct UrilizeCase {
  std::string_view Text;
  bool AllowOnlyAscii;
  // When false, everything before the first letter is dropped, so "2024 Review" gives "review".
  bool KeepLeadingDigits;
  std::string_view Identifier;
};

TEST(LinkHelperAutolinkTest, Urilize) {
  const UrilizeCase cases[] = {
      {"Hello World!", true, false, "hello-world"},
      {"\xc3\x9c"
       "ber Gr\xc3\xb6\xc3\x9f"
       "e",
       true, false, "uber-groe"},  // Über Größe
      {"1. Intro", true, false, "intro"},
      {"1. Intro", true, true, "1.intro"},
      {"a - b", true, false, "a-b"},
      {"a -- b", true, false, "a-b"},
      {"a._b", true, false, "a._b"},
      {"a..b", true, false, "a.b"},
      {"a_-b", true, false, "a_-b"},
      {"a. b", true, false, "a.b"},
      {"a .b", true, false, "a.b"},
      {"Q & A", true, false, "q-a"},
      {"\xce\xb1\xce\xb2\xce\xb3", true, false, ""},  // αβγ
      {"\xce\xb1\xce\xb2\xce\xb3", false, false, "\xce\xb1\xce\xb2\xce\xb3"},
      {"\xce\x91\xce\x93\xce\xa9", false, false, "\xce\xb1\xce\xb3\xcf\x89"},  // ΑΓΩ
      {"\xc3\x87"
       "a va? Tr\xc3\xa8s bien!",
       true, false, "ca-va-tres-bien"},  // Ça va? Très
      {"\xc3\x87"
       "a va? Tr\xc3\xa8s bien!",
       false, false,
       "\xc3\xa7"
       "a-va-tr\xc3\xa8s-bien"},
      {"\xc3\x89"
       "COLE",
       false, false,
       "\xc3\xa9"
       "cole"},                                            // ÉCOLE
      {"\xef\xac\x81ne", true, false, "fine"},             // ﬁne
      {"Chapter \xef\xbc\x93", true, false, "chapter-3"},  // fullwidth 3 folds to 3
      {"Chapter \xef\xbc\x93", false, false, "chapter"},   // but is no ASCII digit
      {"Version 2.0.1", true, false, "version-2.0.1"},
      {"v1.2.3", true, false, "v1.2.3"},
      {"2024 Review", true, false, "review"},
      {"2024 Review", true, true, "2024-review"},
      {"\xc2\xbd off", true, true, "off"},  // ½ folds to "12" but is no Nd digit
      {"2\xc2\xbd cups", true, true, "212-cups"},
      {"C++ & C#", true, false, "c-c"},
      {"  Leading spaces", true, false, "leading-spaces"},
      {"Trailing. ", true, false, "trailing"},
      {"--a--", true, false, "a"},
      {"a\xe3\x80\x80"
       "b",
       false, false, "a-b"},  // U+3000 is white space
      {"a\tb\nc", true, false, "a-b-c"},
      {"\xc4\xb0stanbul", false, false, "istanbul"},  // İ lower-cases per code point
      {"Stra\xc3\x9f"
       "e",
       false, false,
       "stra\xc3\x9f"
       "e"},
      {"\xf0\x9d\x92\x9c"
       "x",
       false, false,
       "\xf0\x9d\x92\x9c"
       "x"},  // 𝒜 is a letter
      {"emoji \xf0\x9f\x98\x80 here", false, false, "emoji-here"},
      {"\xd9\xa3 Intro", false, false, "intro"},  // Arabic-Indic three: not started
      {"", true, false, ""},
      {"!!!", true, false, ""},
      // A first letter or digit that yields no output starts the identifier, but a separator
      // cannot follow nothing: it is dropped as if the identifier had not started.
      {"\xc3\x9f-a", true, true, "a"},  // ß has no folding
      {"\xc3\x9f a", true, true, "a"},
      {"\xd9\xa3 1", false, true, "1"},  // Arabic-Indic three, then an ASCII digit
      {"\xd9\xa3. a", false, true, "a"},
      {"\xd9\xa3\xd9\xa3", false, true, ""},
  };
  for (const UrilizeCase& c : cases) {
    // The two flags print as 0 or 1, which tells apart cases that share a text.
    SCOPED_TRACE("text \"" + std::string(c.Text) + "\" ascii=" + std::to_string(c.AllowOnlyAscii) +
                 " keepLeadingDigits=" + std::to_string(c.KeepLeadingDigits));
    EXPECT_EQ(LinkHelper::Urilize(c.Text, c.AllowOnlyAscii, c.KeepLeadingDigits), c.Identifier);
  }
}

TEST(LinkHelperAutolinkTest, UrilizeLongHeadings) {
  std::string text;
  std::string expected;
  for (int i = 0; i < 200; ++i) {
    text += "Word ";
    expected += i == 0 ? "word" : "-word";
  }
  // The last space has no word after it and is dropped, so 1000 input characters give 999.
  EXPECT_EQ(LinkHelper::Urilize(text, true), expected);
}

TEST(LinkHelperAutolinkTest, UrilizeAsGfm) {
  // Nothing is folded together or trimmed here. A space gives "-" and a '-' is kept, so "a - b"
  // becomes "a---b"; in "C++ & C#" the '&' goes but both spaces stay, giving "c--c". Periods are
  // dropped, underscores and leading digits are kept, and letters are put in lower case without
  // losing their accents.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"Hello World!", "hello-world"},
      {"a - b", "a---b"},
      {"A_B", "a_b"},
      {"a  b", "a--b"},
      {" x ", "-x-"},
      {"C++ & C#", "c--c"},
      {"v1.2.3", "v123"},
      {"1. Intro", "1-intro"},
      {"\xc3\x9c"
       "ber Gr\xc3\xb6\xc3\x9f"
       "e",
       "\xc3\xbc"
       "ber-gr\xc3\xb6\xc3\x9f"
       "e"},
      {"\xce\x91\xce\x93\xce\xa9", "\xce\xb1\xce\xb3\xcf\x89"},
      {"\xd9\xa3 x", "\xd9\xa3-x"},  // digits of other scripts are kept
      {"a\tb", "ab"},                // only U+0020 becomes "-"
      {"a\xe3\x80\x80"
       "b",
       "ab"},
      {"emoji \xf0\x9f\x98\x80!", "emoji-"},
      {"", ""},
  };
  for (const auto& [text, identifier] : cases) {
    SCOPED_TRACE("text \"" + std::string(text) + "\"");
    EXPECT_EQ(LinkHelper::UrilizeAsGfm(text), identifier);
  }
}

}  // namespace
}  // namespace ZarodorTests
