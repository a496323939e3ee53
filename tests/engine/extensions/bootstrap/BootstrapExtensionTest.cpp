/*
 * Checks that Bootstrap's class names reach the rendered blocks and that the extension registers
 * its parts once. The classes are set on the attributes of the document's nodes after parsing, and
 * the renderers then write them out. Some tests convert Markdown and compare or search the HTML,
 * others call Setup directly and inspect the builder or the renderer list. The staged conversion
 * is compared with rendering a complete tree, because both must give the same text.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "engine/Markdown.h"
#include "engine/MarkdownExtensions.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/alerts/AlertBlock.h"
#include "engine/extensions/alerts/AlertBlockRenderer.h"
#include "engine/extensions/bootstrap/BootstrapExtension.h"
#include "engine/helpers/FastStringWriter.h"
#include "engine/parsers/MarkdownParser.h"
#include "engine/renderers/HtmlRenderer.h"
#include "engine/renderers/html/HtmlAttributes.h"
#include "engine/renderers/html/QuoteBlockRenderer.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/MarkdownObjectExtensions.h"

namespace ZarodorTests {
namespace {

using Zarodor::MarkdownExtensions;
using Zarodor::MarkdownPipelineBuilder;
using Zarodor::Extensions::Alerts::AlertBlock;
using Zarodor::Extensions::Alerts::AlertBlockRenderer;
using Zarodor::Extensions::Bootstrap::BootstrapExtension;
using Zarodor::Renderers::Html::HtmlAttributesExtensions;

// An alert that already has a role keeps it as its only role.
TEST(BootstrapExtension, AnExistingRoleIsNotRepeated) {
  MarkdownPipelineBuilder builder;
  // Added before Configure brings in bootstrap, so the role is there when that extension reaches
  // the alert; in the other order AddPropertyIfNotExist would find a role already set.
  builder.AddDocumentProcessed([](Zarodor::Syntax::MarkdownDocument& document) {
    for (auto* alert :
         Zarodor::Syntax::MarkdownObjectExtensions::Descendants<AlertBlock>(document)) {
      HtmlAttributesExtensions::GetAttributes(*alert, document)
          .AddPropertyIfNotExist("role", std::optional<std::string_view>("note"));
    }
  });
  MarkdownExtensions::Configure(builder, std::string_view("alerts+bootstrap"));
  EXPECT_EQ(Zarodor::Markdown::ToHtml("> [!NOTE]\n> a\n", builder.Build()),
            "<div class=\"markdown-alert markdown-alert-note alert alert-primary\" "
            "role=\"note\">\n<p class=\"mb-0\">a</p>\n</div>\n");
}

// The classes of each top-level block are added just before the staged road writes it: the
// conversion keeps that road and writes what the whole tree gives.
TEST(BootstrapExtension, EachTopLevelBlockIsMarkedOnTheStagedRoad) {
  MarkdownPipelineBuilder builder;
  MarkdownExtensions::Configure(builder, std::string_view("bootstrap+alerts+pipetables+figures"));
  const auto pipeline = builder.Build();
  // Without this check the comparison below could pass with both conversions taking the same road.
  EXPECT_TRUE(pipeline->MayRenderInStages());
  std::string text;
  for (int i = 0; i < 100; ++i) {
    // Every round is built to give each name searched for below exactly once. The alert has two
    // paragraphs, for example, but only its last one gets mb-0.
    text += "> [!TIP]\n> a\n>\n> b\n\n> q ![i](u.png)\n\n| a |\n|---|\n| b |\n\n^^^\nf\n^^^ c\n\n";
  }
  const std::string staged = Zarodor::Markdown::ToHtml(text, pipeline);
  // The second conversion starts from a document that is already parsed in full. Comparing inside
  // EXPECT_TRUE keeps a failure from printing both long strings.
  EXPECT_TRUE(staged == Zarodor::Markdown::ToHtml(
                            *Zarodor::Parsers::MarkdownParser::Parse(text, pipeline), pipeline));
  // The quotes around "table" and in class="blockquote" are part of the search text, so they match
  // a complete attribute value and not a piece of a longer one.
  for (const std::string_view name : {"alert-success", "mb-0", "class=\"blockquote\"", "img-fluid",
                                      "\"table\"", "figure-caption"}) {
    std::size_t count = 0;
    // Moving on by one character after each hit cannot count a hit twice, and the loop ends when
    // find gives npos.
    for (std::size_t at = staged.find(name); at != std::string::npos;
         at = staged.find(name, at + 1)) {
      ++count;
    }
    EXPECT_EQ(count, 100u) << name;
  }
}

TEST(BootstrapExtension, SetupTwiceSubscribesOnce) {
  MarkdownPipelineBuilder builder;
  BootstrapExtension extension;
  extension.Setup(builder);
  extension.Setup(builder);
  ASSERT_NE(builder.DocumentProcessed(), nullptr);
  EXPECT_EQ(builder.DocumentProcessed()->size(), 1u);
}

TEST(BootstrapExtension, TheAlertRendererGoesBeforeTheQuoteRendererOnce) {
  MarkdownPipelineBuilder builder;
  MarkdownExtensions::Configure(builder, std::string_view("bootstrap"));
  const auto pipeline = builder.Build();
  Zarodor::Helpers::FastStringWriter writer;
  Zarodor::Renderers::HtmlRenderer renderer(&writer);
  pipeline->Setup(&renderer);
  // The repeated setup of the same renderer must find the alert renderer already there and add no
  // second one.
  pipeline->Setup(&renderer);
  auto& renderers = renderer.ObjectRenderers();
  int alerts = 0;
  int alertIndex = -1;
  int quoteIndex = -1;
  for (int i = 0; i < renderers.Count(); ++i) {
    if (auto* alert = dynamic_cast<AlertBlockRenderer*>(renderers[i])) {
      ++alerts;
      alertIndex = i;
      // A title writer is set even though the pipeline was configured with bootstrap alone.
      EXPECT_TRUE(static_cast<bool>(alert->RenderKind));
    }
    if (dynamic_cast<Zarodor::Renderers::Html::QuoteBlockRenderer*>(renderers[i]) != nullptr) {
      quoteIndex = i;
    }
  }
  EXPECT_EQ(alerts, 1);
  // Directly before, with nothing between them. If both indexes had stayed at -1 this would
  // compare 0 with -1 and fail.
  EXPECT_EQ(alertIndex + 1, quoteIndex);
}

TEST(BootstrapExtension, WithoutAQuoteRendererNoAlertRendererIsAdded) {
  Zarodor::Helpers::FastStringWriter writer;
  Zarodor::Renderers::HtmlRenderer renderer(&writer);
  // Takes out the core renderers, among them the quote renderer that marks the place for the alert
  // renderer.
  renderer.ObjectRenderers().Clear();
  MarkdownPipelineBuilder builder;
  BootstrapExtension extension;
  // Calls the renderer overload directly, with a pipeline that does not contain the extension, so
  // whatever appears in the list could come only from this call.
  extension.Setup(*builder.Build(), renderer);
  EXPECT_EQ(renderer.ObjectRenderers().Count(), 0);
}

}  // namespace
}  // namespace ZarodorTests
