/*
 * Checks typographic replacement of quotes and dashes, from the builder switch through parsing to
 * HTML. The inline parser cuts literals apart and puts SmartyPant nodes between them, and the HTML
 * renderer writes each node with the text of its options. The tests also cover the node's way back
 * to plain literal text, the source spans of the pieces and the removal of the end-of-leaf handler
 * that the parser attaches to blocks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Markdown.h"
#include "engine/MarkdownExtensions.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/smartypants/HtmlSmartyPantRenderer.h"
#include "engine/extensions/smartypants/SmartyPant.h"
#include "engine/extensions/smartypants/SmartyPantOptions.h"
#include "engine/extensions/smartypants/SmartyPantsExtension.h"
#include "engine/extensions/smartypants/SmartyPantsInlineParser.h"
#include "engine/helpers/Exceptions.h"
#include "engine/helpers/FastStringWriter.h"
#include "engine/parsers/MarkdownParser.h"
#include "engine/parsers/inlines/CodeInlineParser.h"
#include "engine/renderers/normalize/NormalizeRenderer.h"
#include "engine/syntax/LeafBlock.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/TypeTest.h"
#include "engine/syntax/inlines/ContainerInline.h"
#include "engine/syntax/inlines/LiteralInline.h"

namespace ZarodorTests {
namespace {

using Zarodor::MarkdownExtensions;
using Zarodor::MarkdownPipelineBuilder;
using Zarodor::Extensions::SmartyPants::HtmlSmartyPantRenderer;
using Zarodor::Extensions::SmartyPants::SmartyPant;
using Zarodor::Extensions::SmartyPants::SmartyPantOptions;
using Zarodor::Extensions::SmartyPants::SmartyPantsExtension;
using Zarodor::Extensions::SmartyPants::SmartyPantsInlineParser;
using Zarodor::Extensions::SmartyPants::SmartyPantType;
using Zarodor::Syntax::Inlines::Inline;
using Zarodor::Syntax::Inlines::LiteralInline;

// Null options leave the choice of replacements to the extension's defaults. Precise locations are
// off unless a test reads the spans of inlines.
std::shared_ptr<Zarodor::MarkdownPipeline> SmartyPantsPipeline(
    const SmartyPantOptions* options = nullptr, bool preciseSourceLocation = false) {
  MarkdownPipelineBuilder builder;
  builder.PreciseSourceLocation = preciseSourceLocation;
  MarkdownExtensions::UseSmartyPants(builder, options);
  return builder.Build();
}

// The keyword carries no options, so a second registration that replaced the first would lose the
// "&bdquo;" set here.
TEST(SmartyPantsExtension, TheSwitchKeepsTheFirstOptions) {
  SmartyPantOptions options;
  options.Replacements[SmartyPantType::LeftDoubleQuote] = "&bdquo;";
  MarkdownPipelineBuilder builder;
  MarkdownExtensions::UseSmartyPants(builder, &options);
  MarkdownExtensions::Configure(builder, std::string_view("smartypants"));
  ASSERT_EQ(builder.Extensions.Count(), 1);
  EXPECT_EQ(builder.Extensions.Find<SmartyPantsExtension>()->Options->Replacements.at(
                SmartyPantType::LeftDoubleQuote),
            "&bdquo;");
}

TEST(HtmlSmartyPantRenderer, WritesTheOptionsTextAndFallsBackToTheDefaults) {
  SmartyPantOptions options;
  options.Replacements[SmartyPantType::LeftDoubleQuote] = "&bdquo;";
  // A missing entry is not an error: the closing quote is then written with the default "&rdquo;",
  // while the opening one uses the entry set above.
  options.Replacements.erase(SmartyPantType::RightDoubleQuote);
  EXPECT_EQ(Zarodor::Markdown::ToHtml("\"a\" b--c", SmartyPantsPipeline(&options)),
            "<p>&bdquo;a&rdquo; b&ndash;c</p>\n");
}

TEST(HtmlSmartyPantRenderer, NullOptionsAreRefused) {
  try {
    HtmlSmartyPantRenderer renderer(nullptr);
    FAIL() << "no error";
  } catch (const Zarodor::Helpers::ArgumentNullException& error) {
    EXPECT_EQ(error.ParamName(), "options");
  }
}

// Setup may be called with any renderer, so the extension has to test its kind; a normalizing
// renderer must be left without the HTML object renderer.
TEST(SmartyPantsExtension, OnlyAnHtmlRendererGetsTheRenderer) {
  auto pipeline = SmartyPantsPipeline();
  Zarodor::Helpers::FastStringWriter writer;
  Zarodor::Renderers::Normalize::NormalizeRenderer renderer(&writer);
  pipeline->Setup(&renderer);
  EXPECT_FALSE(renderer.ObjectRenderers().Contains<HtmlSmartyPantRenderer>());
}

// The literal form is what a token turns back into as ordinary text. ToString and AsLiteralInline
// must agree on it, and the literal must take over span, line and column, or later positions would
// point to the wrong source.
TEST(SmartyPant, LiteralForms) {
  struct Case {
    SmartyPantType Type;
    char OpeningCharacter;
    std::string_view Text;
  };
  // For the double quotes the opening character matters as well as the type: a RightDoubleQuote
  // opened by '\'' is written as two apostrophes, one opened by '"' as a single '"'. An opening
  // character of '\0' on an Ellipsis gives empty text.
  const Case cases[] = {
      {SmartyPantType::Quote, '\'', "'"},
      {SmartyPantType::LeftQuote, '\'', "'"},
      {SmartyPantType::RightQuote, '\'', "'"},
      {SmartyPantType::DoubleQuote, '"', "\""},
      {SmartyPantType::LeftDoubleQuote, '\'', "\""},
      {SmartyPantType::LeftDoubleQuote, '"', "\""},
      {SmartyPantType::RightDoubleQuote, '\'', "''"},
      {SmartyPantType::RightDoubleQuote, '"', "\""},
      {SmartyPantType::LeftAngleQuote, '<', "<<"},
      {SmartyPantType::RightAngleQuote, '>', ">>"},
      {SmartyPantType::Dash2, '-', "--"},
      {SmartyPantType::Dash3, '-', "--"},
      {SmartyPantType::Ellipsis, '.', "."},
      {SmartyPantType::Ellipsis, '\0', ""},
  };
  Zarodor::Syntax::MarkdownDocument document;
  for (const Case& c : cases) {
    SmartyPant token;
    token.Type = c.Type;
    token.OpeningCharacter = c.OpeningCharacter;
    token.Span = Zarodor::Syntax::SourceSpan(4, 5);
    token.SetLine(2);
    token.SetColumn(3);
    EXPECT_EQ(token.ToString(), c.Text) << static_cast<int>(c.Type);
    LiteralInline* literal = token.AsLiteralInline(document);
    EXPECT_EQ(literal->Content.ToString(), c.Text);
    EXPECT_EQ(literal->Span.Start, 4);
    EXPECT_EQ(literal->Span.End, 5);
    EXPECT_EQ(literal->Line(), 2);
    EXPECT_EQ(literal->Column(), 3);
  }
}

TEST(SmartyPantsInlineParser, DashRunsSplitTheLiteralAndContinueItsSpan) {
  auto document = Zarodor::Parsers::MarkdownParser::Parse(
      "ab---cd--e", SmartyPantsPipeline(nullptr, /*preciseSourceLocation=*/true));
  auto* paragraph = static_cast<Zarodor::Syntax::LeafBlock*>((*document)[0]);
  std::vector<Inline*> nodes;
  // The paragraph's inlines form a sibling list that ends in null; collecting them first allows
  // access by index below.
  for (Inline* node = paragraph->Inline()->FirstChild(); node; node = node->NextSibling()) {
    nodes.push_back(node);
  }
  // A fatal check, since the loop below indexes the five expected spans by node.
  ASSERT_EQ(nodes.size(), 5u);
  // Both ends are inclusive offsets into "ab---cd--e": "ab" is 0 to 1, "---" is 2 to 4, "cd" is 5
  // to 6, "--" is 7 to 8 and "e" is 9 to 9. Each span starts right after the one before, so the
  // split loses no character.
  const int spans[5][2] = {{0, 1}, {2, 4}, {5, 6}, {7, 8}, {9, 9}};
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    EXPECT_EQ(nodes[i]->Span.Start, spans[i][0]) << i;
    EXPECT_EQ(nodes[i]->Span.End, spans[i][1]) << i;
  }
  ASSERT_TRUE(Zarodor::Syntax::Is<SmartyPant>(*nodes[1]));
  EXPECT_EQ(static_cast<SmartyPant*>(nodes[1])->Type, SmartyPantType::Dash3);
  ASSERT_TRUE(Zarodor::Syntax::Is<SmartyPant>(*nodes[3]));
  EXPECT_EQ(static_cast<SmartyPant*>(nodes[3])->Type, SmartyPantType::Dash2);
  EXPECT_EQ(static_cast<LiteralInline*>(nodes[4])->Content.ToString(), "e");
}

// Both paragraphs contain a quote without a partner, so the handler has to remove itself also when
// some quotes stay unmatched. A handler left behind would remain attached to the block after
// parsing.
TEST(SmartyPantsInlineParser, TheLeafEndHandlerUnsubscribesItself) {
  auto document =
      Zarodor::Parsers::MarkdownParser::Parse("\"a\" 'b\n\n\"c\n", SmartyPantsPipeline());
  for (int i = 0; i < document->Count(); ++i) {
    EXPECT_FALSE((*document)[i]->ProcessInlinesEnd().HasSubscribers()) << i;
  }
}

}  // namespace
}  // namespace ZarodorTests
