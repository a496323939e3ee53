/*
 * Checks the extra emphasis kinds by the HTML they give and by what set-up leaves in the emphasis
 * parser. The parameterized cases switch on chosen kinds and feed delimiters of other kinds too,
 * so a kind added by mistake would show. The remaining tests run set-up against a builder that was
 * changed beforehand or set up twice, and look at its descriptors and hooks. Two tests cover
 * code-like text such as "++i and i++", which has to come back as plain text with its source
 * positions intact.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/Markdown.h"
#include "engine/MarkdownExtensions.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/emphasisextras/EmphasisExtraExtension.h"
#include "engine/parsers/MarkdownParser.h"
#include "engine/parsers/inlines/EmphasisInlineParser.h"
#include "engine/syntax/ContainerBlock.h"
#include "engine/syntax/LeafBlock.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/inlines/ContainerInline.h"
#include "engine/syntax/inlines/LiteralInline.h"
#include "tests/engine/extensions/ExtensionTestPipelines.h"

namespace ZarodorTests {
namespace {

using Zarodor::MarkdownExtensions;
using Zarodor::MarkdownPipelineBuilder;
using Zarodor::Extensions::EmphasisExtras::EmphasisExtraOptions;
using Zarodor::Parsers::Inlines::EmphasisInlineParser;
using Zarodor::Syntax::Inlines::Inline;
using Zarodor::Syntax::Inlines::LiteralInline;

// One row of the parameterized test. The views point at string literals, which outlive the test
// run, so the rows can be copied freely.
struct OptionsCase {
  EmphasisExtraOptions Options;
  std::string_view Markdown;
  std::string_view Html;
};

class EmphasisExtraOptionsTest : public testing::TestWithParam<OptionsCase> {};

// Options passes straight to the builder call, so a row's flags are the only thing that decides
// which of its delimiters become tags.
TEST_P(EmphasisExtraOptionsTest, OnlyTheChosenKindsAreAdded) {
  const OptionsCase& c = GetParam();
  MarkdownPipelineBuilder builder;
  MarkdownExtensions::UseEmphasisExtras(builder, c.Options);
  EXPECT_EQ(Zarodor::Markdown::ToHtml(c.Markdown, builder.Build()), c.Html);
}

// A tilde serves two kinds, so its rows use "~x~ ~~y~~" to show how the run lengths are shared
// out: with both kinds on, one tilde gives sub and two give del. The other rows keep foreign
// delimiters in the text and expect them back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EmphasisExtraOptionsTest,
    testing::Values(
        // Strikethrough alone: one tilde is no delimiter (minimum 2).
        OptionsCase{EmphasisExtraOptions::Strikethrough, "~x~ ~~y~~", "<p>~x~ <del>y</del></p>\n"},
        // Subscript alone: two tildes pair one by one (maximum 1), never as del.
        OptionsCase{EmphasisExtraOptions::Subscript, "~x~ ~~y~~",
                    "<p><sub>x</sub> <sub><sub>y</sub></sub></p>\n"},
        OptionsCase{EmphasisExtraOptions::Superscript,
                    "^x^ ++y++ ==z==", "<p><sup>x</sup> ++y++ ==z==</p>\n"},
        OptionsCase{EmphasisExtraOptions::Inserted,
                    "^x^ ++y++ ==z==", "<p>^x^ <ins>y</ins> ==z==</p>\n"},
        OptionsCase{EmphasisExtraOptions::Marked, "^x^ ++y++ ==z== ~w~",
                    "<p>^x^ ++y++ <mark>z</mark> ~w~</p>\n"},
        OptionsCase{EmphasisExtraOptions::Strikethrough | EmphasisExtraOptions::Subscript,
                    "~x~ ~~y~~", "<p><sub>x</sub> <del>y</del></p>\n"}));

TEST(EmphasisExtraExtension, ADescriptorAlreadyThereIsKept) {
  MarkdownPipelineBuilder builder;
  auto* emphasis = builder.InlineParsers.FindExact<EmphasisInlineParser>();
  ASSERT_NE(emphasis, nullptr);
  // Added before set-up, with a count of exactly 3, which differs from the one or two tildes the
  // extension works with. That makes the entry recognizable afterwards.
  emphasis->EmphasisDescriptors.emplace_back('~', 3, 3, /*enableWithinWord=*/false);
  Zarodor::Extensions::EmphasisExtras::EmphasisExtraExtension().Setup(builder);
  int tildes = 0;
  // One tilde entry with its count still 3 shows that set-up neither replaced the existing
  // descriptor nor put its own beside it. The checks after the loop show that the other three
  // characters were added all the same.
  for (const auto& descriptor : emphasis->EmphasisDescriptors) {
    if (descriptor.Character != '~') continue;
    ++tildes;
    EXPECT_EQ(descriptor.MinimumCount, 3);
  }
  EXPECT_EQ(tildes, 1);
  EXPECT_TRUE(emphasis->HasEmphasisChar('^'));
  EXPECT_TRUE(emphasis->HasEmphasisChar('+'));
  EXPECT_TRUE(emphasis->HasEmphasisChar('='));
}

TEST(EmphasisExtraExtension, WithoutAnEmphasisParserNothingHappens) {
  MarkdownPipelineBuilder builder;
  // The parser is taken out before the extension is applied, so set-up finds nothing to extend and
  // has to carry on without it. The "*y*" in the input stays literal too, which confirms that no
  // emphasis parser is left.
  builder.InlineParsers.Remove(builder.InlineParsers.FindExact<EmphasisInlineParser>());
  MarkdownExtensions::UseEmphasisExtras(builder);
  EXPECT_EQ(Zarodor::Markdown::ToHtml("~~x~~ *y*", builder.Build()), "<p>~~x~~ *y*</p>\n");
}

// The quote markers shift the text, so offsets and columns differ. The second line starts at
// offset 4; its first "++" is at offsets 6 to 7 and column 2, and the closing one at 15 to 16 and
// column 11.
TEST(EmphasisExtraExtension, ACodeLikePairComesBackAsTextWhereItsRunsStand) {
  auto document = Zarodor::Parsers::MarkdownParser::Parse(
      "> x\n> ++i and i++\n", PipelineFor("emphasisextras", /*preciseSourceLocation=*/true));
  auto* quote = static_cast<Zarodor::Syntax::ContainerBlock*>((*document)[0]);
  auto* paragraph = static_cast<Zarodor::Syntax::LeafBlock*>((*quote)[0]);
  ASSERT_NE(paragraph->Inline(), nullptr);
  struct Piece {
    std::string Text;
    int Start, End, Line, Column;
  };
  std::vector<Piece> pieces;
  for (Inline* child = paragraph->Inline()->FirstChild(); child != nullptr;
       child = child->NextSibling()) {
    // The line break between the two source lines is a child as well but no literal, so it is
    // passed over.
    if (child->GetNodeType() != Zarodor::Syntax::NodeType::LiteralInline) continue;
    pieces.push_back({static_cast<LiteralInline*>(child)->ToString(), child->Span.Start,
                      child->Span.End, child->Line(), child->Column()});
  }
  const std::vector<Piece> expected = {
      {"x", 2, 2, 0, 2}, {"++", 6, 7, 1, 2}, {"i and i", 8, 14, 1, 4}, {"++", 15, 16, 1, 11}};
  // The sizes must agree before the loop, since it indexes both vectors with one counter.
  ASSERT_EQ(pieces.size(), expected.size());
  // The literals stay in separate pieces: each "++" run is its own node rather than being merged
  // with "i and i".
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_EQ(pieces[i].Text, expected[i].Text) << i;
    EXPECT_EQ(pieces[i].Start, expected[i].Start) << i;
    EXPECT_EQ(pieces[i].End, expected[i].End) << i;
    EXPECT_EQ(pieces[i].Line, expected[i].Line) << i;
    EXPECT_EQ(pieces[i].Column, expected[i].Column) << i;
  }
}

TEST(EmphasisExtraExtension, TheInsertionMakerIsAddedOnceAndLeavesOtherNodesToTheParser) {
  MarkdownPipelineBuilder builder;
  Zarodor::Extensions::EmphasisExtras::EmphasisExtraExtension extension;
  extension.Setup(builder);
  // Set-up runs twice on purpose. The hook list has to hold a single entry afterwards, as a second
  // one would mean the same hook is called twice.
  extension.Setup(builder);
  auto* emphasis = builder.InlineParsers.FindExact<EmphasisInlineParser>();
  ASSERT_NE(emphasis, nullptr);
  EXPECT_EQ(emphasis->TryCreateEmphasisInlineList.size(), 1u);
  // A leaf watched for code-like pairs makes its other nodes, and its other insertions, as any.
  EXPECT_EQ(Zarodor::Markdown::ToHtml("++i and i++ ~~j~~ ++k++ *l* ++m n++",
                                      PipelineFor("emphasisextras")),
            "<p>++i and i++ <del>j</del> <ins>k</ins> <em>l</em> <ins>m n</ins></p>\n");
}

}  // namespace
}  // namespace ZarodorTests
