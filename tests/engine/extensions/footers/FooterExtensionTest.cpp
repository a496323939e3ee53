/*
 * Checks that the footer extension adds its renderer once, to an HTML renderer only, and that a
 * parsed footer block records its marker and its place in the source. The first test works on
 * renderer lists alone, and the second parses text and inspects the resulting tree without
 * rendering it.
 */
#include <gtest/gtest.h>

#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/footers/FooterBlock.h"
#include "engine/extensions/footers/FooterExtension.h"
#include "engine/helpers/FastStringWriter.h"
#include "engine/parsers/MarkdownParser.h"
#include "engine/renderers/HtmlRenderer.h"
#include "engine/renderers/roundtrip/RoundtripRenderer.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/TypeTest.h"

namespace ZarodorTests {
namespace {

using Zarodor::MarkdownPipelineBuilder;
using Zarodor::Extensions::Footers::FooterBlock;
using Zarodor::Extensions::Footers::FooterExtension;

TEST(FooterExtension, HtmlRendererIsAppendedOnceAndOnlyToAnHtmlRenderer) {
  MarkdownPipelineBuilder builder;
  auto pipeline = builder.Build();
  Zarodor::Helpers::FastStringWriter writer;

  Zarodor::Renderers::HtmlRenderer html(&writer);
  const int coreRenderers = html.ObjectRenderers().Count();
  FooterExtension().Setup(*pipeline, html);
  FooterExtension().Setup(*pipeline, html);
  ASSERT_EQ(html.ObjectRenderers().Count(), coreRenderers + 1);
  // An empty footer is enough here, as Accept is only asked whether the appended renderer handles
  // this node. It identifies the new entry without naming its class.
  const Zarodor::Extensions::Footers::FooterBlock footer;
  EXPECT_TRUE(html.ObjectRenderers()[coreRenderers]->Accept(html, footer));

  // A round-trip renderer gets nothing from the same call, so its count has to stay as it was.
  Zarodor::Renderers::Roundtrip::RoundtripRenderer roundtrip(&writer);
  const int roundtripRenderers = roundtrip.ObjectRenderers().Count();
  FooterExtension().Setup(*pipeline, roundtrip);
  EXPECT_EQ(roundtrip.ObjectRenderers().Count(), roundtripRenderers);
}

TEST(FooterBlock, SpansEveryMarkedLineAndKeepsItsMarker) {
  MarkdownPipelineBuilder builder;
  builder.Extensions.Add(std::make_unique<FooterExtension>());
  // Two marked lines, the second indented by one space, form a single footer. The blank line ends
  // it, so "after" becomes a second block of the document.
  const std::string_view text = "^^ one\n ^^ two\n\nafter\n";
  auto document = Zarodor::Parsers::MarkdownParser::Parse(text, builder.Build());
  ASSERT_EQ(document->Count(), 2);
  auto* footer = Zarodor::Syntax::As<FooterBlock>((*document)[0]);
  ASSERT_NE(footer, nullptr);
  EXPECT_EQ(footer->OpeningCharacter, '^');
  EXPECT_EQ(footer->Line(), 0);
  EXPECT_EQ(footer->Column(), 0);
  EXPECT_EQ(footer->Span.Start, 0);
  // "two" starts at offset 11, so its last letter is at 13. The span includes that letter and
  // stops before the line feed.
  EXPECT_EQ(footer->Span.End, static_cast<int>(text.find("two")) + 2);
  // The text of both marked lines is gathered in one child block, not one for each line.
  EXPECT_EQ(footer->Count(), 1);
}

}  // namespace
}  // namespace ZarodorTests
