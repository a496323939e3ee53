/*
 * Checks pipelines that are chosen by the text itself: a comment tag in the Markdown lists
 * extension keywords, and ToHtml or GetPipeline builds a pipeline from that list before the text
 * is processed. Without a usable tag the extension's default list applies. The extension must be
 * the only one in its builder, and errors in a text's list show up when that text is converted,
 * not when the outer pipeline is built.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/Markdown.h"
#include "engine/MarkdownExtensions.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/selfpipeline/SelfPipelineExtension.h"
#include "engine/extensions/tables/PipeTableExtension.h"
#include "engine/helpers/Exceptions.h"
#include "engine/parsers/MarkdownParser.h"
#include "engine/syntax/MarkdownDocument.h"

namespace ZarodorTests {
namespace {

using Zarodor::Markdown;
using Zarodor::MarkdownPipelineBuilder;
using Zarodor::Extensions::SelfPipeline::SelfPipelineExtension;

constexpr std::string_view Table = "| a |\n|---|\n| b |\n";
constexpr std::string_view TableHtml =
    "<table>\n<thead>\n<tr>\n<th>a</th>\n</tr>\n</thead>\n<tbody>\n<tr>\n<td>b</td>\n</tr>\n"
    "</tbody>\n</table>\n";

// The default argument is evaluated anew at each call, so each pipeline gets an extension of its
// own, and ownership moves into the builder.
std::shared_ptr<Zarodor::MarkdownPipeline> SelfPipeline(
    std::unique_ptr<SelfPipelineExtension> extension = std::make_unique<SelfPipelineExtension>()) {
  MarkdownPipelineBuilder builder;
  builder.Extensions.Add(std::move(extension));
  return builder.Build();
}

TEST(SelfPipelineExtension, TheTextNamesItsExtensions) {
  const auto pipeline = SelfPipeline();
  ASSERT_NE(pipeline->SelfPipeline, nullptr);
  const std::string hint = "<!-- extensions: pipetables -->\n\n";
  EXPECT_EQ(Markdown::ToHtml(hint + std::string(Table), pipeline),
            "<!-- extensions: pipetables -->\n" + std::string(TableHtml));
  // The tag is found ignoring case; the list is trimmed.
  EXPECT_EQ(Markdown::ToHtml("<!-- EXTENSIONS:  hardlinebreak\t-->\n\na\nb", pipeline),
            "<!-- EXTENSIONS:  hardlinebreak\t-->\n<p>a<br />\nb</p>\n");
}

// Two calls with equal text give two different pipelines, so results are not shared between calls.
// The derived pipeline carries the named extension but no SelfPipeline of its own.
TEST(SelfPipelineExtension, EachTextGetsAPipelineOfItsOwn) {
  const auto pipeline = SelfPipeline();
  const auto first = Markdown::GetPipeline(pipeline, "<!-- extensions: pipetables -->");
  const auto second = Markdown::GetPipeline(pipeline, "<!-- extensions: pipetables -->");
  EXPECT_NE(first, pipeline);
  EXPECT_NE(first, second);
  EXPECT_TRUE(first->Extensions.Contains<Zarodor::Extensions::Tables::PipeTableExtension>());
  EXPECT_EQ(first->SelfPipeline, nullptr);
}

TEST(SelfPipelineExtension, WithoutAListTheDefaultExtensionsApply) {
  // The default: none, CommonMark only.
  EXPECT_EQ(Markdown::ToHtml(Table, SelfPipeline()), "<p>| a |\n|---|\n| b |</p>\n");
  // The first argument is the opening of the tag to look for, the second the keywords used when a
  // text has no list.
  const auto tables = SelfPipeline(std::make_unique<SelfPipelineExtension>("<!--x:", "pipetables"));
  EXPECT_EQ(Markdown::ToHtml(Table, tables), TableHtml);
  // A tag without "-->" after it names nothing either.
  EXPECT_EQ(Markdown::ToHtml(std::string(Table) + "\n<!--x: common", tables),
            std::string(TableHtml) + "<!--x: common\n");
  // A list in the text replaces the default instead of adding to it: pipetables is gone, so the
  // table lines become a paragraph with hard breaks.
  EXPECT_EQ(Markdown::ToHtml("<!--x:hardlinebreak-->\n\n" + std::string(Table), tables),
            "<!--x:hardlinebreak-->\n<p>| a |<br />\n|---|<br />\n| b |</p>\n");
}

TEST(SelfPipelineExtension, AnEmptyListMeansCommonMarkOnly) {
  EXPECT_EQ(Markdown::ToHtml("<!-- extensions: -->\n\n" + std::string(Table), SelfPipeline()),
            "<!-- extensions: -->\n<p>| a |\n|---|\n| b |</p>\n");
}

// The keyword is "pipetables", not "tables". The outer pipeline builds without complaint; the
// error comes from the conversion.
TEST(SelfPipelineExtension, AnUnknownKeywordInTheTextIsAnArgumentError) {
  EXPECT_THROW(Markdown::ToHtml("<!-- extensions: tables -->", SelfPipeline()),
               Zarodor::Helpers::ArgumentException);
}

// Adding the second extension succeeds; the conflict is found in Build.
TEST(SelfPipelineExtension, AnotherExtensionInTheBuilderFailsTheBuild) {
  MarkdownPipelineBuilder builder;
  builder.Extensions.Add(std::make_unique<SelfPipelineExtension>());
  Zarodor::MarkdownExtensions::UsePipeTables(builder);
  try {
    builder.Build();
    FAIL() << "no error";
  } catch (const Zarodor::Helpers::InvalidOperationException& error) {
    EXPECT_STREQ(error.what(),
                 "The SelfPipeline extension cannot be configured with other extensions");
  }
}

// Parsing directly through MarkdownParser does not act on the tag: the pipes survive as plain text
// although the text names pipetables. Only the entry points that take the text choose a pipeline
// from it.
TEST(SelfPipelineExtension, AParsedDocumentIsRenderedByTheGivenPipeline) {
  const auto pipeline = SelfPipeline();
  const std::string text = "<!-- extensions: pipetables -->\n\n" + std::string(Table);
  const auto document = Zarodor::Parsers::MarkdownParser::Parse(text, pipeline);
  EXPECT_EQ(Markdown::ToHtml(*document, pipeline),
            "<!-- extensions: pipetables -->\n<p>| a |\n|---|\n| b |</p>\n");
}

}  // namespace
}  // namespace ZarodorTests
