/*
 * Runs alert blocks such as "> [!note]" through parsing and HTML rendering, and looks at the class
 * names, the title and the writer that can replace the title. A pipeline is built from a builder
 * that UseAlertBlocks has extended, with or without a title writer, and then converts a short
 * quote. Two tests render with block tags off, where the default title and a custom writer behave
 * differently. The rest check that a second registration replaces the first and that class names
 * are lower-cased.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Markdown.h"
#include "engine/MarkdownExtensions.h"
#include "engine/MarkdownPipeline.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/alerts/AlertBlockRenderer.h"
#include "engine/extensions/alerts/AlertExtension.h"
#include "engine/extensions/alerts/AlertInlineParser.h"
#include "engine/helpers/FastStringWriter.h"
#include "engine/parsers/MarkdownParser.h"
#include "engine/renderers/HtmlRenderer.h"
#include "engine/syntax/MarkdownDocument.h"

namespace ZarodorTests {
namespace {

using Zarodor::MarkdownExtensions;
using Zarodor::MarkdownPipelineBuilder;
using Zarodor::Helpers::StringSlice;
using Zarodor::Renderers::HtmlRenderer;

// Renders `markdown` with a renderer of `pipeline` whose block tags are off.
std::string RenderWithoutBlockTags(const std::string& markdown,
                                   const std::shared_ptr<Zarodor::MarkdownPipeline>& pipeline) {
  // The document is parsed with the same pipeline that sets up the renderer below, so the block
  // types it contains have their renderers.
  auto document = Zarodor::Parsers::MarkdownParser::Parse(markdown, pipeline);
  Zarodor::Helpers::FastStringWriter writer;
  HtmlRenderer renderer(&writer);
  pipeline->Setup(&renderer);
  // Switched off after Setup and before Render, so the whole document is written without block
  // tags.
  renderer.EnableHtmlForBlock = false;
  renderer.Render(*document);
  return writer.ToString();
}

TEST(AlertExtension, CustomTitleWriterSeesEveryKind) {
  std::vector<std::string> kinds;
  MarkdownPipelineBuilder builder;
  MarkdownExtensions::UseAlertBlocks(builder,
                                     [&kinds](HtmlRenderer& renderer, const StringSlice& kind) {
                                       kinds.push_back(kind.ToString());
                                       renderer.WriteLine("<p>title</p>");
                                     });
  const std::string html =
      Zarodor::Markdown::ToHtml("> [!note]\n> a\n\n> [!Custom]\n> b\n", builder.Build());
  // The writer receives the kind as it was typed, "Custom", although the class in the output below
  // is markdown-alert-custom.
  EXPECT_EQ(kinds, (std::vector<std::string>{"note", "Custom"}));
  EXPECT_EQ(
      html,
      "<div class=\"markdown-alert markdown-alert-note\">\n<p>title</p>\n<p>a</p>\n</div>\n"
      "<div class=\"markdown-alert markdown-alert-custom\">\n<p>title</p>\n<p>b</p>\n</div>\n");
}

TEST(AlertExtension, UseAlertBlocksReplacesTheEarlierExtension) {
  MarkdownPipelineBuilder builder;
  MarkdownExtensions::UseAlertBlocks(builder);
  MarkdownExtensions::UseAlertBlocks(builder, [](HtmlRenderer&, const StringSlice&) {});
  // The second call must leave one extension in the list, and that one must hold a title writer,
  // as the check of RenderKind shows.
  ASSERT_EQ(builder.Extensions.Count(), 1);
  auto* alerts = builder.Extensions.Find<Zarodor::Extensions::Alerts::AlertExtension>();
  ASSERT_NE(alerts, nullptr);
  EXPECT_TRUE(static_cast<bool>(alerts->RenderKind));
}

TEST(AlertExtension, DefaultTitleWritesNoMarkupWithBlockTagsOff) {
  MarkdownPipelineBuilder builder;
  MarkdownExtensions::UseAlertBlocks(builder);
  // The title disappears together with its markup, leaving the paragraph's text and its line end.
  EXPECT_EQ(RenderWithoutBlockTags("> [!NOTE]\n> Read this.\n", builder.Build()), "Read this.\n");
}

TEST(AlertExtension, TitleWriterIsCalledWithBlockTagsOff) {
  int calls = 0;
  MarkdownPipelineBuilder builder;
  MarkdownExtensions::UseAlertBlocks(builder,
                                     [&calls](HtmlRenderer&, const StringSlice&) { ++calls; });
  // The output is dropped on purpose, as only the count matters: the default title is skipped in
  // this mode, but a custom writer still runs, once for the one alert.
  RenderWithoutBlockTags("> [!TIP]\n> x\n", builder.Build());
  EXPECT_EQ(calls, 1);
}

TEST(AlertExtension, ClassNameIsLowerCased) {
  EXPECT_EQ(Zarodor::Extensions::Alerts::AlertInlineParser::AlertClassName("WaRn"),
            "markdown-alert-warn");
}

}  // namespace
}  // namespace ZarodorTests
