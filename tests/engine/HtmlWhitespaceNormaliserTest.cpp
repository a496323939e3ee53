/*
 * Runs NormaliseBlockWhitespace on small HTML fragments and compares plain strings. A table of
 * named cases drives one parameterised test that checks the exact output for each input. Two
 * further tests normalise both sides of a comparison: the first wants fragments that really differ
 * to stay different, the second wants two layouts of the same list to become equal. No state
 * passes from one case to the next.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/engine/HtmlWhitespaceNormaliser.h"

namespace ZarodorTests {
namespace {

// Name becomes part of the gtest test name, so it must be unique in the table and hold only
// letters, digits and underscores.
struct NormaliserCase {
  const char* Name;
  const char* Input;
  const char* Expected;
};

// gtest finds this by argument-dependent lookup; without it a failing case would be printed as raw
// bytes.
void PrintTo(const NormaliserCase& c, std::ostream* out) { *out << c.Name; }

class HtmlWhitespaceNormaliserTest : public ::testing::TestWithParam<NormaliserCase> {};

TEST_P(HtmlWhitespaceNormaliserTest, Normalises) {
  EXPECT_EQ(NormaliseBlockWhitespace(GetParam().Input), GetParam().Expected);
}

// In "</p>\n  <ul>" the text between the tags is all white space and trims to nothing. In "a <
// b\n" the '<' is followed by a space, so it stays text and only the line end before "</p>" goes.
INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlWhitespaceNormaliserTest,
    ::testing::Values(
        NormaliserCase{"LineEndBetweenBlockTags", "<li>\n<p>a</p>\n</li>\n", "<li><p>a</p></li>"},
        NormaliserCase{"WhitespaceTouchingBlockTag", "<p>a</p>\n  <ul>\n<li>b  </li>",
                       "<p>a</p><ul><li>b</li>"},
        NormaliserCase{"InlineTagsKeepSpaces", "<p>a <em>b</em> c</p>", "<p>a <em>b</em> c</p>"},
        NormaliserCase{"CodeSpanSpacesKept", "<p><code> a  b </code></p>",
                       "<p><code> a  b </code></p>"},
        NormaliserCase{"CodeBlockContentKept", "<pre><code>  a\n\n b\n</code></pre>\n",
                       "<pre><code>  a\n\n b\n</code></pre>"},
        NormaliserCase{"SoftBreakInsideTextKept", "<p>a\nb</p>", "<p>a\nb</p>"},
        NormaliserCase{"HardBreakLineEndKept", "<p>a<br />\nb</p>", "<p>a<br />\nb</p>"},
        NormaliserCase{"PlainLessThanIsText", "<p>a < b\n</p>", "<p>a < b</p>"},
        NormaliserCase{"QuotedGreaterThanInsideTag", "<div title=\"a>b\">\n x\n</div>",
                       "<div title=\"a>b\">x</div>"},
        NormaliserCase{"CommentIsNotBlockLevel", "<!-- a -->\n<p>b</p>", "<!-- a --><p>b</p>"},
        NormaliserCase{"CommentSpacesInsideKept", "a <!--  x  --> b", "a <!--  x  --> b"},
        NormaliserCase{"UpperCaseBlockTag", "<DIV>\nx\n</DIV>", "<DIV>x</DIV>"},
        NormaliserCase{"HeadingNumbersInName", "<h2>\nT\n</h2>\n<hr />", "<h2>T</h2><hr />"},
        NormaliserCase{"EmptyInput", "", ""}),
    [](const ::testing::TestParamInfo<NormaliserCase>& info) { return info.param.Name; });

// Guards against trimming too much: "a\n" sits between "<code>" and "</code>", and " b" follows
// "</em>". None of those tags is block-level, so that white space has to survive.
TEST(HtmlWhitespaceNormaliserTest, DifferenceInsideTextSurvives) {
  EXPECT_NE(NormaliseBlockWhitespace("<p>a  b</p>"), NormaliseBlockWhitespace("<p>a b</p>"));
  EXPECT_NE(NormaliseBlockWhitespace("<pre><code>a\n</code></pre>"),
            NormaliseBlockWhitespace("<pre><code>a</code></pre>"));
  EXPECT_NE(NormaliseBlockWhitespace("<p><em>a</em> b</p>"),
            NormaliseBlockWhitespace("<p><em>a</em>b</p>"));
}

TEST(HtmlWhitespaceNormaliserTest, LooseItemLayoutsCompareEqual) {
  // The renderer writes a loose item's paragraph right after "<li>"; the reference puts a line
  // end there. Both mean the same HTML.
  EXPECT_EQ(NormaliseBlockWhitespace("<ul>\n<li><p>a</p>\n</li>\n</ul>\n"),
            NormaliseBlockWhitespace("<ul>\n<li>\n<p>a</p>\n</li>\n</ul>\n"));
}

}  // namespace
}  // namespace ZarodorTests
