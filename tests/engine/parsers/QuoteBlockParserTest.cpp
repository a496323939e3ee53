/*
 * Checks how '>' lines open, continue and close quotes. The table compares dumped trees for
 * nesting, lazy lines and interruptions, while the two single tests read the quote's own fields
 * and, with trivia on, its record of each source line.
 */
#include <gtest/gtest.h>

#include "engine/parsers/QuoteBlockParser.h"
#include "engine/syntax/QuoteBlock.h"
#include "tests/engine/parsers/BlockTreeTestHelper.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;

using Syntax::SourceSpan;

class QuoteStructureTest : public testing::TestWithParam<BlockCase> {};

TEST_P(QuoteStructureTest, BuildsTree) {
  EXPECT_EQ(DumpBlocks(GetParam().Markdown), GetParam().Expected) << GetParam().Markdown;
}

// In ">     a" one of the five spaces goes with the marker and four make the code indent. In
// ">\t\ta" the first tab runs from column 1 to 4: one column goes with the marker and two remain,
// the second tab adds four, and code takes four of those six, leaving two spaces before "a".
INSTANTIATE_TEST_SUITE_P(
    Quotes, QuoteStructureTest,
    testing::Values(BlockCase{"> a", "quote[p:a]"}, BlockCase{">a", "quote[p:a]"},
                    BlockCase{"   > a", "quote[p:a]"}, BlockCase{"    > a", "code:> a"},
                    BlockCase{">", "quote[]"},
                    // The space after the marker is not content; a tab keeps its remaining columns.
                    BlockCase{">     a", "quote[code:a]"}, BlockCase{">\t\ta", "quote[code:  a]"},
                    // Lazy continuation keeps the quote and its paragraph open.
                    BlockCase{"> a\nb", "quote[p:a\\nb]"}, BlockCase{"> a\n\nb", "quote[p:a] p:b"},
                    BlockCase{"> a\n>\n> b", "quote[p:a p:b]"},
                    BlockCase{">     code\nb", "quote[code:code] p:b"},
                    BlockCase{"> - a\nb", "quote[ul-[li[p:a\\nb]]]"},
                    // Nested quotes.
                    BlockCase{"> > a\n> b", "quote[quote[p:a\\nb]]"},
                    BlockCase{"> > a\n>\n> b", "quote[quote[p:a] p:b]"},
                    BlockCase{">>a\n>>b", "quote[quote[p:a\\nb]]"},
                    // Interruptions inside a quote.
                    BlockCase{"> a\n> # h", "quote[p:a h1:h]"},
                    BlockCase{"> ```\n> x\ny", "quote[fence`:x] p:y"}));

TEST(QuoteBlockParserTest, QuoteFields) {
  auto parse = ParseBlocks("  > a\n  > bc\n");
  ASSERT_EQ(parse.Document->Count(), 1);
  auto* quote = dynamic_cast<Syntax::QuoteBlock*>((*parse.Document)[0]);
  ASSERT_NE(quote, nullptr);
  EXPECT_EQ(quote->QuoteChar, '>');
  EXPECT_EQ(quote->Column(), 2);
  // The span runs from the first '>' at 2, past the indent, to the 'c' at 11; the final line feed
  // is outside it.
  EXPECT_EQ(quote->Span, SourceSpan(2, 11));
}

TEST(QuoteBlockParserTest, TriviaRecordsEveryQuotedLine) {
  auto parse = ParseBlocks(" > a\n>b\nc\n", true);
  auto* quote = dynamic_cast<Syntax::QuoteBlock*>((*parse.Document)[0]);
  ASSERT_NE(quote, nullptr);
  const auto& lines = quote->QuoteLines();
  // The lazy line "c" gets an entry too, without a marker, so entries match the quote's source
  // lines one to one.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(lines[0].HasQuoteChar);
  EXPECT_TRUE(lines[0].HasSpaceAfterQuoteChar);
  EXPECT_EQ(lines[0].TriviaBefore.ToString(), " ");
  EXPECT_TRUE(lines[1].HasQuoteChar);
  EXPECT_FALSE(lines[1].HasSpaceAfterQuoteChar);
  EXPECT_FALSE(lines[2].HasQuoteChar);
  EXPECT_EQ(lines[2].NewLine, Helpers::NewLine::LineFeed);
}

}  // namespace
}  // namespace ZarodorTests
