/*
 * Checks how YAML front matter at the start of a text is parsed, and which renderer the extension
 * adds for each kind of output. Parsing yields a YamlFrontMatterBlock as the document's first
 * block, holding the lines between the fences but not the fences themselves. The tests read that
 * block through FrontMatter, which gives null when the document starts with anything else. The
 * last two tests call the pipeline's Setup on an HTML and on a roundtrip renderer and check that
 * each gets only its own counterpart.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/MarkdownExtensions.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/yaml/YamlFrontMatterBlock.h"
#include "engine/extensions/yaml/YamlFrontMatterExtension.h"
#include "engine/extensions/yaml/YamlFrontMatterHtmlRenderer.h"
#include "engine/extensions/yaml/YamlFrontMatterParser.h"
#include "engine/extensions/yaml/YamlFrontMatterRoundtripRenderer.h"
#include "engine/helpers/FastStringWriter.h"
#include "engine/parsers/MarkdownParser.h"
#include "engine/parsers/ThematicBreakParser.h"
#include "engine/renderers/HtmlRenderer.h"
#include "engine/renderers/roundtrip/CodeBlockRenderer.h"
#include "engine/renderers/roundtrip/RoundtripRenderer.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/TypeTest.h"

namespace ZarodorTests {
namespace {

using Zarodor::MarkdownExtensions;
using Zarodor::MarkdownPipelineBuilder;
using Zarodor::Extensions::Yaml::YamlFrontMatterBlock;
using Zarodor::Extensions::Yaml::YamlFrontMatterExtension;
using Zarodor::Extensions::Yaml::YamlFrontMatterHtmlRenderer;
using Zarodor::Extensions::Yaml::YamlFrontMatterParser;
using Zarodor::Extensions::Yaml::YamlFrontMatterRoundtripRenderer;
using Zarodor::Parsers::MarkdownParser;

std::shared_ptr<Zarodor::MarkdownPipeline> YamlPipeline(bool trackTrivia = false) {
  MarkdownPipelineBuilder builder;
  MarkdownExtensions::Configure(builder, std::string_view("yaml"));
  // The flag must be set before Build, which makes the pipeline from the builder's state.
  builder.TrackTrivia = trackTrivia;
  return builder.Build();
}

// The first block as front matter, or null.
YamlFrontMatterBlock* FrontMatter(Zarodor::Syntax::MarkdownDocument& document) {
  // A text can produce no blocks at all, and document[0] needs at least one.
  if (document.Count() == 0) return nullptr;
  return Zarodor::Syntax::As<YamlFrontMatterBlock>(document[0]);
}

TEST(YamlFrontMatterExtension, TheBlockHoldsTheLinesBetweenTheFencesWithTheirIndentation) {
  const auto document =
      MarkdownParser::Parse("---\ntitle: A\n  nested: b\n\tc\n---\ntext\n", YamlPipeline());
  YamlFrontMatterBlock* block = FrontMatter(*document);
  ASSERT_NE(block, nullptr);
  ASSERT_EQ(block->Lines.Count(), 3);
  EXPECT_EQ(block->Lines.Lines()[0].Slice.ToString(), "title: A");
  EXPECT_EQ(block->Lines.Lines()[1].Slice.ToString(), "  nested: b");
  EXPECT_EQ(block->Lines.Lines()[2].Slice.ToString(), "\tc");
  EXPECT_EQ(block->Span.Start, 0);
  EXPECT_EQ(block->Span.End, 30);  // the closing line's last dash
  // The second block is the paragraph after the closing fence.
  EXPECT_EQ(document->Count(), 2);
}

// An empty front matter means the same whatever the text's line endings.
TEST(YamlFrontMatterExtension, AnEmptyFrontMatterIsFoundWithEveryLineEnding) {
  for (const std::string_view text : {"---\n---\ntext\n", "---\r\n---\r\ntext\r\n",
                                      "---\r---\rtext\r", "---\n...\ntext", "---\n---"}) {
    // PrintToString escapes control characters, so a failure message shows which line ending was
    // in use.
    SCOPED_TRACE(testing::PrintToString(std::string(text)));
    const auto document = MarkdownParser::Parse(text, YamlPipeline());
    // Dots close the block as well as dashes do, and the closing fence may be the end of the text
    // with no line ending after it.
    YamlFrontMatterBlock* block = FrontMatter(*document);
    ASSERT_NE(block, nullptr);
    EXPECT_LE(block->Lines.Count(), 0);
  }
}

TEST(YamlFrontMatterExtension, AnOpeningLineThatEndsTheTextOpensNothing) {
  // An opening fence needs a further line after it; a line ending or a trailing space does not
  // count as one.
  for (const std::string_view text : {"---", "---\n", "--- \n"}) {
    const auto document = MarkdownParser::Parse(text, YamlPipeline());
    EXPECT_EQ(FrontMatter(*document), nullptr) << text;
  }
}

TEST(YamlFrontMatterExtension, AnHtmlRendererGetsOnlyTheHtmlRenderer) {
  Zarodor::Helpers::FastStringWriter writer;
  Zarodor::Renderers::HtmlRenderer renderer(&writer);
  auto pipeline = YamlPipeline();
  pipeline->Setup(&renderer);
  // The repeated call must not add a second copy. The count is compared with that of a fresh
  // HtmlRenderer plus one, so it does not depend on how many renderers are built in.
  pipeline->Setup(&renderer);
  EXPECT_EQ(renderer.ObjectRenderers().Count(),
            Zarodor::Renderers::HtmlRenderer(&writer).ObjectRenderers().Count() + 1);
  EXPECT_TRUE(renderer.ObjectRenderers().Contains<YamlFrontMatterHtmlRenderer>());
  EXPECT_FALSE(renderer.ObjectRenderers().Contains<YamlFrontMatterRoundtripRenderer>());
}

TEST(YamlFrontMatterExtension, RoundtripWritesTheFrontMatterBetweenDashLines) {
  const auto pipeline = YamlPipeline(/*trackTrivia=*/true);
  const auto document = MarkdownParser::Parse("---\na: 1\n  b: 2\n---\n", pipeline);
  Zarodor::Helpers::FastStringWriter writer;
  Zarodor::Renderers::Roundtrip::RoundtripRenderer renderer(&writer);
  renderer.ObjectRenderers().Add(
      std::make_unique<Zarodor::Renderers::Roundtrip::CodeBlockRenderer>());
  pipeline->Setup(&renderer);
  ASSERT_TRUE(renderer.ObjectRenderers().Contains<YamlFrontMatterRoundtripRenderer>());
  EXPECT_FALSE(renderer.ObjectRenderers().Contains<YamlFrontMatterHtmlRenderer>());
  // Writing the first block alone keeps the rest of the document out of the result. The block's
  // lines do not contain the fences, so the renderer has to supply both dash lines itself.
  renderer.Write(document->Children()[0]);
  EXPECT_EQ(writer.ToString(), "---\na: 1\n  b: 2\n---\n");
}

}  // namespace
}  // namespace ZarodorTests
