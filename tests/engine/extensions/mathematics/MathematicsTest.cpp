/*
 * Checks the mathematics extension from registration to HTML. The parser tests read the syntax
 * tree for fence counts, content and spans, while the renderer tests compare the written text.
 * Parsing goes through pipelines built for the "mathematics" keyword, and the class of a formula
 * has to be set on the inline parser before the document is parsed, because rendering takes it
 * from there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/MarkdownExtensions.h"
#include "engine/MarkdownPipeline.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/mathematics/HtmlMathBlockRenderer.h"
#include "engine/extensions/mathematics/HtmlMathInlineRenderer.h"
#include "engine/extensions/mathematics/MathBlock.h"
#include "engine/extensions/mathematics/MathBlockParser.h"
#include "engine/extensions/mathematics/MathExtension.h"
#include "engine/extensions/mathematics/MathInline.h"
#include "engine/extensions/mathematics/MathInlineParser.h"
#include "engine/helpers/FastStringWriter.h"
#include "engine/parsers/MarkdownParser.h"
#include "engine/renderers/HtmlRenderer.h"
#include "engine/renderers/html/CodeBlockRenderer.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/ParagraphBlock.h"
#include "engine/syntax/TypeTest.h"
#include "engine/syntax/inlines/ContainerInline.h"
#include "tests/engine/extensions/ExtensionTestPipelines.h"

namespace ZarodorTests {
namespace {

using Zarodor::Extensions::Mathematics::MathBlock;
using Zarodor::Extensions::Mathematics::MathInline;

// Precise source locations are asked for because the tests below compare Span offsets.
std::shared_ptr<Zarodor::MarkdownPipeline> MathPipeline() {
  return PipelineFor("mathematics", /*preciseSourceLocation=*/true);
}

// Position matters as well as presence: the math parsers and renderers must stand ahead of the
// default ones, and a repeated set-up must leave one of each. Index 0 shows the place, and the
// next slot shows that no second copy follows.
TEST(MathExtension, ParsersAndRenderersGoFirst) {
  Zarodor::MarkdownPipelineBuilder builder;
  Zarodor::Extensions::Mathematics::MathExtension extension;
  extension.Setup(builder);
  extension.Setup(builder);  // a second set-up adds nothing
  EXPECT_NE(
      dynamic_cast<Zarodor::Extensions::Mathematics::MathInlineParser*>(builder.InlineParsers[0]),
      nullptr);
  EXPECT_NE(
      dynamic_cast<Zarodor::Extensions::Mathematics::MathBlockParser*>(builder.BlockParsers[0]),
      nullptr);
  EXPECT_EQ(
      dynamic_cast<Zarodor::Extensions::Mathematics::MathBlockParser*>(builder.BlockParsers[1]),
      nullptr);

  // The renderer holds a pointer to this writer, so the writer is declared first and is destroyed
  // last.
  Zarodor::Helpers::FastStringWriter writer;
  Zarodor::Renderers::HtmlRenderer renderer(&writer);
  Zarodor::MarkdownExtensions::Configure(builder, std::string_view("mathematics"));
  auto pipeline = builder.Build();
  // Setting up the same renderer twice must still leave the block renderer at 0 and the inline
  // renderer at 1, with no further block renderer at 2.
  pipeline->Setup(&renderer);
  pipeline->Setup(&renderer);
  auto& renderers = renderer.ObjectRenderers();
  EXPECT_NE(dynamic_cast<Zarodor::Extensions::Mathematics::HtmlMathBlockRenderer*>(renderers[0]),
            nullptr);
  EXPECT_NE(dynamic_cast<Zarodor::Extensions::Mathematics::HtmlMathInlineRenderer*>(renderers[1]),
            nullptr);
  EXPECT_EQ(dynamic_cast<Zarodor::Extensions::Mathematics::HtmlMathBlockRenderer*>(renderers[2]),
            nullptr);
}

// The closing fence may be longer than the opening one, here three dollars against two, and may be
// followed by a space. The leading space of " a" belongs to the content and is kept, and
// ProcessInlines is off so the formula is not read as Markdown.
TEST(MathBlockParser, TheBlockIsAnUnbreakableFencedLeafOfClassMath) {
  auto document = Zarodor::Parsers::MarkdownParser::Parse("$$\n a\n$$$ \n", MathPipeline());
  ASSERT_EQ(document->Count(), 1);
  auto* block = Zarodor::Syntax::As<MathBlock>((*document)[0]);
  ASSERT_NE(block, nullptr);
  EXPECT_FALSE(block->IsBreakable);
  EXPECT_EQ(block->FencedChar, '$');
  EXPECT_EQ(block->OpeningFencedCharCount, 2);
  EXPECT_EQ(block->ClosingFencedCharCount, 3);
  EXPECT_FALSE(block->ProcessInlines);
  EXPECT_EQ(block->Lines.Count(), 1);
  EXPECT_EQ(block->Lines[0].Slice.ToString(), " a");
}

// A closing run need not stand on a line of its own. In the first case the line "  a \$$" does not
// close the block, since the backslash escapes one dollar and a single one is left against an
// opening of two. The next line ends in "$$$", so its text " b" stays as the last line without the
// spaces before the run, and the span ends at offset 17, the last dollar, not at the trailing
// space. In "\$$$" the escaped dollar is content and the other two close.
TEST(MathBlockParser, AClosingRunAtTheLastLinesEndIsRecordedAndKeepsTheTextBeforeIt) {
  const struct {
    std::string_view Markdown;
    int ClosingCount;
    int SpanEnd;
    std::string_view LastLine;
  } cases[] = {
      {"$$\n  a \\$$\n b  $$$ \n", 3, 17, " b"},
      {"$$\nx$$\n", 2, 5, "x"},
      {"$$\n\\$$$\n", 2, 6, "\\$"},
  };
  for (const auto& c : cases) {
    auto document = Zarodor::Parsers::MarkdownParser::Parse(c.Markdown, MathPipeline());
    ASSERT_EQ(document->Count(), 1) << c.Markdown;
    auto* block = Zarodor::Syntax::As<MathBlock>((*document)[0]);
    ASSERT_NE(block, nullptr) << c.Markdown;
    EXPECT_FALSE(block->IsOpen) << c.Markdown;
    EXPECT_EQ(block->ClosingFencedCharCount, c.ClosingCount) << c.Markdown;
    EXPECT_EQ(block->Span.End, c.SpanEnd) << c.Markdown;
    // Stops before the index below could become -1 on an empty block.
    ASSERT_GT(block->Lines.Count(), 0) << c.Markdown;
    EXPECT_EQ(block->Lines[block->Lines.Count() - 1].Slice.ToString(), c.LastLine) << c.Markdown;
  }
}

// Both span ends are inclusive offsets into Markdown and take in the dollars: "$x$" runs from 0 to
// 2.
struct InlineCase {
  std::string_view Markdown;
  int DelimiterCount;
  std::string_view Content;
  int SpanStart;
  int SpanEnd;
};

// Content loses the spaces next to the delimiters, but the span does not: "$ x  $" gives "x" with
// span 0 to 5. In "a $$ y $$ b" the runs start at 2 and 7, so the span is 2 to 8. In "$x$$" the
// last dollar closes and the one before it is content, and in "($a\$b$)" the escaped dollar does
// not close, its backslash staying in the content.
TEST(MathInlineParser, TheInlineRecordsItsRunContentAndSpan) {
  const InlineCase cases[] = {
      {"$x$", 1, "x", 0, 2},           {"a $$ y $$ b", 2, "y", 2, 8}, {"$x$$", 1, "x$", 0, 3},
      {"($a\\$b$)", 1, "a\\$b", 1, 6}, {"$ x  $", 1, "x", 0, 5},
  };
  for (const InlineCase& c : cases) {
    auto document = Zarodor::Parsers::MarkdownParser::Parse(c.Markdown, MathPipeline());
    // The cast is unchecked, so each case's text must parse to a paragraph as its first block.
    auto* paragraph = static_cast<Zarodor::Syntax::ParagraphBlock*>((*document)[0]);
    // The formula may have text on either side, so the siblings are walked until one is found;
    // with several formulas the last would be kept, but each case holds one.
    const MathInline* math = nullptr;
    for (auto* child = paragraph->Inline()->FirstChild(); child != nullptr;
         child = child->NextSibling()) {
      if (auto* found = Zarodor::Syntax::As<MathInline>(child)) math = found;
    }
    ASSERT_NE(math, nullptr) << c.Markdown;
    EXPECT_EQ(math->Delimiter, '$') << c.Markdown;
    EXPECT_EQ(math->DelimiterCount, c.DelimiterCount) << c.Markdown;
    EXPECT_EQ(math->Content.ToString(), c.Content) << c.Markdown;
    EXPECT_EQ(math->Span.Start, c.SpanStart) << c.Markdown;
    EXPECT_EQ(math->Span.End, c.SpanEnd) << c.Markdown;
  }
}

// The class comes from the parser that made each formula, as it was for that parse; one
// renderer writes documents of either class.
TEST(MathRenderers, AFormulaIsWrittenWithItsParsersDefaultClass) {
  // An empty class leaves the attribute out altogether instead of writing class="".
  const struct {
    std::string DefaultClass;
    std::string_view Html;
  } cases[] = {
      {"tex", "<p><span class=\"tex\">\\(x\\)</span></p>\n"},
      {"", "<p><span>\\(x\\)</span></p>\n"},
      {"math", "<p><span class=\"math\">\\(x\\)</span></p>\n"},
  };
  // The writer and renderer are shared by all rounds, so a class remembered in the renderer from
  // an earlier round would show in the next one.
  Zarodor::Helpers::FastStringWriter writer;
  Zarodor::Renderers::HtmlRenderer renderer(&writer);
  for (const auto& c : cases) {
    Zarodor::MarkdownPipelineBuilder builder;
    // The parsers are in place before the build, which then adds only the renderers.
    Zarodor::Extensions::Mathematics::MathExtension().Setup(builder);
    Zarodor::MarkdownExtensions::Configure(builder, std::string_view("mathematics"));
    // Find returns the parser that sits in the builder, so the change is in place before Build and
    // the parse that follow.
    builder.InlineParsers.Find<Zarodor::Extensions::Mathematics::MathInlineParser>()->DefaultClass =
        c.DefaultClass;
    auto pipeline = builder.Build();
    auto document = Zarodor::Parsers::MarkdownParser::Parse("$x$", pipeline);
    pipeline->Setup(&renderer);
    // Without the reset, the text of earlier rounds would still stand before this one's.
    writer.Reset();
    renderer.Render(*document);
    EXPECT_EQ(writer.ToString(), c.Html) << c.DefaultClass;
  }
}

// Leaving out the tags does not turn off escaping: "<" is still written as "&lt;" in the block and
// in the inline formula, and each block ends with one newline.
TEST(MathRenderers, WithoutHtmlTagsOnlyTheFormulasAreWritten) {
  EXPECT_EQ(RenderWithoutTags(MathPipeline(), "$$\na<b\n$$\n\n$c<d$\n"), "a&lt;b\nc&lt;d\n");
}

}  // namespace
}  // namespace ZarodorTests
