/*
 * Checks which lines become ATX headings or thematic breaks and what the resulting blocks record.
 * The shape cases pair a Markdown source with the compact text DumpBlocks gives for its tree, and
 * two tables feed the one parameterised test. The field tests parse a single block and read its
 * members directly. Two heading tests change the parser first: they find it in the default list,
 * set it up, then move the list into ParseBlocks, so the setup has to come before the move.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/parsers/HeadingBlockParser.h"
#include "engine/parsers/ThematicBreakParser.h"
#include "engine/syntax/HeadingBlock.h"
#include "engine/syntax/ThematicBreakBlock.h"
#include "tests/engine/parsers/BlockTreeTestHelper.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;

using Syntax::HeadingBlock;
using Syntax::SourceSpan;
using Syntax::ThematicBreakBlock;

class AtxHeadingAndBreakStructureTest : public testing::TestWithParam<BlockCase> {};

TEST_P(AtxHeadingAndBreakStructureTest, BuildsTree) {
  EXPECT_EQ(DumpBlocks(GetParam().Markdown), GetParam().Expected) << GetParam().Markdown;
}

// Seven marks pass the default limit of six, and "#5" lacks the space or tab after the mark, so
// both stay paragraphs. A closing run is dropped when a space stands before it: "## a ##" gives
// "a", but "# a#" keeps its mark. Four columns of indent give code, unless a paragraph is open,
// which then takes the line as its continuation.
INSTANTIATE_TEST_SUITE_P(
    AtxHeadings, AtxHeadingAndBreakStructureTest,
    testing::Values(BlockCase{"# a", "h1:a"}, BlockCase{"###### a", "h6:a"},
                    BlockCase{"####### a", "p:####### a"}, BlockCase{"#5 bolt", "p:#5 bolt"},
                    BlockCase{"#\ta", "h1:a"}, BlockCase{"#", "h1:"}, BlockCase{"# #", "h1:"},
                    BlockCase{"### ###", "h3:"}, BlockCase{"## a ##", "h2:a"},
                    BlockCase{"## a ##   ", "h2:a"}, BlockCase{"# a#", "h1:a#"},
                    BlockCase{"# a \\#", "h1:a \\#"}, BlockCase{"# a # b", "h1:a # b"},
                    BlockCase{"   # a", "h1:a"}, BlockCase{"    # a", "code:# a"},
                    BlockCase{"a\n    # b", "p:a\\n# b"}, BlockCase{"  #   a   ", "h1:a"}));

// A break needs at least three marks of one kind with nothing but spaces or tabs around them, so
// "**", "*-*" and "--- a" stay text.
INSTANTIATE_TEST_SUITE_P(
    ThematicBreaks, AtxHeadingAndBreakStructureTest,
    testing::Values(BlockCase{"***", "hr"}, BlockCase{"---", "hr"}, BlockCase{"___", "hr"},
                    BlockCase{"**", "p:**"}, BlockCase{"_ _ _ _", "hr"},
                    BlockCase{" - - -\t", "hr"}, BlockCase{"*-*", "p:*-*"},
                    BlockCase{"--- a", "p:--- a"}, BlockCase{"    ***", "code:***"},
                    // After a paragraph: a run of '-' without inner spaces is an underline.
                    BlockCase{"a\n---", "h2=:a"}, BlockCase{"a\n- - -", "p:a hr"},
                    BlockCase{"a\n***", "p:a hr"},
                    // Not a lazy underline of a quoted paragraph: it ends the quote.
                    BlockCase{"> a\n---", "quote[p:a] hr"},
                    // A break is not taken as a list item.
                    BlockCase{"* * *", "hr"}, BlockCase{"- * * *", "ul-[li[hr]]"}));

TEST(HeadingBlockParserTest, AtxHeadingFields) {
  auto parse = ParseBlocks("  ### Title ###\n");
  ASSERT_EQ(parse.Document->Count(), 1);
  auto* heading = dynamic_cast<HeadingBlock*>((*parse.Document)[0]);
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->Level, 3);
  EXPECT_EQ(heading->HeaderChar, '#');
  EXPECT_FALSE(heading->IsSetext);
  EXPECT_EQ(heading->Column(), 2);
  // Offsets 2 to 10 run from the first '#' to the 'e' of Title; the closing run at 12 to 14 is
  // left out.
  EXPECT_EQ(heading->Span, SourceSpan(2, 10));
  EXPECT_EQ(LinesText(*heading), "Title");
}

TEST(HeadingBlockParserTest, AttributeHookSeesTheLineAndMayShortenIt) {
  auto parsers = DefaultBlockParsers();
  // The index depends on the order of DefaultBlockParsers; the cast and the assert stop the test
  // if another parser stands there.
  auto* headings = dynamic_cast<Parsers::HeadingBlockParser*>(parsers[1]);
  ASSERT_NE(headings, nullptr);
  std::string seen;
  headings->TryParseAttributes = [&seen](Parsers::BlockProcessor&, Helpers::StringSlice& line,
                                         Syntax::Block& block) {
    EXPECT_NE(dynamic_cast<HeadingBlock*>(&block), nullptr);
    seen = line.ToString();
    // End is inclusive, so taking off five leaves the slice ending on the 'e' of Title.
    line.End -= 5;  // drop " {#x}"
    return true;
  };
  auto parse = ParseBlocks("# Title {#x}", false, std::move(parsers));
  EXPECT_EQ(seen, "Title {#x}");
  EXPECT_EQ(DumpDocument(*parse.Document), "h1:Title");
}

// A raised limit gives deeper levels, up to the largest a heading holds; a longer run is text.
TEST(HeadingBlockParserTest, RaisedLimitStopsAtTheLargestLevel) {
  constexpr int maxLevel = HeadingBlock::MaxLevel;
  const struct {
    int Run;
    // Empty for a run that must stay a paragraph; its dump is then built from the run itself.
    std::string Expected;
  } cases[] = {{7, "h7:a"}, {maxLevel, "h" + std::to_string(maxLevel) + ":a"}, {maxLevel + 1, ""}};
  for (const auto& c : cases) {
    auto parsers = DefaultBlockParsers();
    auto* headings = dynamic_cast<Parsers::HeadingBlockParser*>(parsers[1]);
    ASSERT_NE(headings, nullptr);
    // Set well above maxLevel, so that the run of maxLevel + 1 is refused by what a heading can
    // hold and not by this setting.
    headings->MaxLeadingCount = 2 * maxLevel;
    const std::string run(static_cast<std::size_t>(c.Run), '#');
    auto parse = ParseBlocks(run + " a", false, std::move(parsers));
    EXPECT_EQ(DumpDocument(*parse.Document), c.Expected.empty() ? "p:" + run + " a" : c.Expected)
        << c.Run;
  }
}

TEST(ThematicBreakParserTest, BreakFields) {
  auto parse = ParseBlocks(" * * *  \n");
  ASSERT_EQ(parse.Document->Count(), 1);
  auto* rule = dynamic_cast<ThematicBreakBlock*>((*parse.Document)[0]);
  ASSERT_NE(rule, nullptr);
  EXPECT_EQ(rule->ThematicChar, '*');
  EXPECT_EQ(rule->ThematicCharCount, 3);
  EXPECT_EQ(rule->Column(), 1);
  // The span starts at the first mark and takes in the two trailing spaces at 6 and 7, while
  // Content also keeps the leading space.
  EXPECT_EQ(rule->Span, SourceSpan(1, 7));
  EXPECT_EQ(rule->Content.ToString(), " * * *  ");
  EXPECT_EQ(rule->Lines.Count(), 0);
}

TEST(ThematicBreakParserTest, SharedInstanceIsOneObject) {
  EXPECT_EQ(&Parsers::ThematicBreakParser::Default(), &Parsers::ThematicBreakParser::Default());
  const auto& characters = Parsers::ThematicBreakParser::Default().OpeningCharacters;
  // Vector equality compares the order too, so reordering the characters fails here.
  EXPECT_EQ(characters, (std::vector<char32_t>{U'-', U'_', U'*'}));
}

}  // namespace
}  // namespace ZarodorTests
