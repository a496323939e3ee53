/*
 * Checks when indented lines become a code block, how much of their indentation stays in the text,
 * and what the block records. A table compares sources with dumped trees; two further tests read
 * the block's span, its per-line records and the indentation kept when trivia is tracked.
 */
#include <gtest/gtest.h>

#include "engine/parsers/IndentedCodeBlockParser.h"
#include "engine/syntax/CodeBlock.h"
#include "tests/engine/parsers/BlockTreeTestHelper.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;

using Syntax::CodeBlock;
using Syntax::SourceSpan;

class IndentedCodeStructureTest : public testing::TestWithParam<BlockCase> {};

TEST_P(IndentedCodeStructureTest, BuildsTree) {
  EXPECT_EQ(DumpBlocks(GetParam().Markdown), GetParam().Expected) << GetParam().Markdown;
}

// Four columns are taken off and the rest is content: "  \ta" reaches column four through the tab
// and gives "a", while six spaces before the letter leave two in the text.
INSTANTIATE_TEST_SUITE_P(
    IndentedCode, IndentedCodeStructureTest,
    testing::Values(BlockCase{"    a\n    b", "code:a\\nb"}, BlockCase{"\ta", "code:a"},
                    BlockCase{"  \ta", "code:a"}, BlockCase{"      a", "code:  a"},
                    BlockCase{"    a\n      b", "code:a\\n  b"},
                    // Blank lines inside stay; empty ones at the end go.
                    BlockCase{"    a\n\n    b", "code:a\\n\\nb"},
                    BlockCase{"    a\n    \n\n", "code:a"}, BlockCase{"    a\n\n\nb", "code:a p:b"},
                    // A whitespace line with more than four columns keeps the rest as content.
                    BlockCase{"    a\n      \n", "code:a"},
                    // It cannot interrupt a paragraph.
                    BlockCase{"a\n    b", "p:a\\nb"}, BlockCase{"    a\nb", "code:a p:b"},
                    BlockCase{"# h\n    a", "h1:h code:a"}));

TEST(IndentedCodeBlockParserTest, BlockFields) {
  auto parse = ParseBlocks("      a\n    b\n\n");
  ASSERT_EQ(parse.Document->Count(), 1);
  auto* code = dynamic_cast<CodeBlock*>((*parse.Document)[0]);
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(code->Column(), 0);
  EXPECT_EQ(code->Span, SourceSpan(0, 13));  // the blank line extends it
  EXPECT_EQ(LinesText(*code), "  a\\nb");
  // One record more than the two lines of text: the trailing blank line is trimmed from the text
  // but still counted here.
  EXPECT_EQ(code->CodeBlockLines.size(), 3u);
}

TEST(IndentedCodeBlockParserTest, TriviaKeepsTheIndentationOfEachLine) {
  auto parse = ParseBlocks("    a\n      b\n", true);
  auto* code = dynamic_cast<CodeBlock*>((*parse.Document)[0]);
  ASSERT_NE(code, nullptr);
  ASSERT_EQ(code->CodeBlockLines.size(), 2u);
  EXPECT_EQ(code->CodeBlockLines[0].TriviaBefore.ToString(), "    ");
  // The second line has six spaces: four are recorded as trivia and the other two stay in the text
  // as "  b".
  EXPECT_EQ(code->CodeBlockLines[1].TriviaBefore.ToString(), "    ");
  EXPECT_EQ(LinesText(*code), "a\\n  b");
}

}  // namespace
}  // namespace ZarodorTests
