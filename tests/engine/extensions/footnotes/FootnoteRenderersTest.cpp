/*
 * Renders a document with one footnote while either inline or block tags are switched off, and
 * compares the whole output. The helper selects the switch through a pointer to member, so both
 * runs share the same parse and set-up and differ in that flag alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/MarkdownExtensions.h"
#include "engine/MarkdownPipeline.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/helpers/FastStringWriter.h"
#include "engine/parsers/MarkdownParser.h"
#include "engine/renderers/HtmlRenderer.h"
#include "engine/syntax/MarkdownDocument.h"

namespace ZarodorTests {
namespace {

// Renders `markdown` with footnotes, through a renderer whose tags of one kind are off.
std::string RenderWithout(bool Zarodor::Renderers::HtmlRenderer::*tags,
                          const std::string& markdown) {
  Zarodor::MarkdownPipelineBuilder builder;
  Zarodor::MarkdownExtensions::Configure(builder, std::string_view("footnotes"));
  auto pipeline = builder.Build();
  auto document = Zarodor::Parsers::MarkdownParser::Parse(markdown, pipeline);
  Zarodor::Helpers::FastStringWriter writer;
  Zarodor::Renderers::HtmlRenderer renderer(&writer);
  // Set-up comes before the flag is cleared and rendering after it, so no set-up step can switch
  // the tags back on before the document is written.
  pipeline->Setup(&renderer);
  renderer.*tags = false;
  renderer.Render(*document);
  return writer.ToString();
}

TEST(FootnoteRenderers, WriteNoMarkupWithTagsOff) {
  const std::string markdown = "Text[^1].\n\n[^1]: Note.\n";
  // Without inline tags the reference and the back link vanish completely, number and arrow
  // included, while the list around the note stays.
  EXPECT_EQ(RenderWithout(&Zarodor::Renderers::HtmlRenderer::EnableHtmlForInline, markdown),
            "<p>Text.</p>\n<div class=\"footnotes\">\n<hr />\n<ol>\n<li id=\"fn:1\">\n"
            "<p>Note.</p>\n</li>\n</ol>\n</div>\n");
  // Without block tags it is the other way round: both links are written in full, and the
  // paragraph, list and container tags are gone, leaving the text on separate lines.
  EXPECT_EQ(RenderWithout(&Zarodor::Renderers::HtmlRenderer::EnableHtmlForBlock, markdown),
            "Text<a id=\"fnref:1\" href=\"#fn:1\" class=\"footnote-ref\"><sup>1</sup></a>.\n"
            "Note.<a href=\"#fnref:1\" class=\"footnote-back-ref\">&#8617;</a>\n");
}

}  // namespace
}  // namespace ZarodorTests
