#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/MarkdownExtensions.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/figures/FigureBlockParser.h"
#include "engine/extensions/figures/FigureExtension.h"
#include "engine/extensions/figures/HtmlFigureCaptionRenderer.h"
#include "engine/extensions/figures/HtmlFigureRenderer.h"
#include "engine/extensions/footers/FooterBlockParser.h"
#include "engine/extensions/footers/FooterExtension.h"
#include "engine/helpers/FastStringWriter.h"
#include "engine/renderers/HtmlRenderer.h"
#include "engine/renderers/roundtrip/RoundtripRenderer.h"

namespace ZarodorTests {
namespace {

using Zarodor::MarkdownPipelineBuilder;
using Zarodor::Extensions::Figures::FigureBlockParser;
using Zarodor::Extensions::Figures::FigureExtension;
using Zarodor::Extensions::Figures::HtmlFigureCaptionRenderer;
using Zarodor::Extensions::Figures::HtmlFigureRenderer;
using Zarodor::Extensions::Footers::FooterBlockParser;
using Zarodor::Extensions::Footers::FooterExtension;

// Where the two caret parsers sit in the builder's list after the extensions' set-up.
struct CaretParserPositions {
  int Figure = -1;
  int Footer = -1;
};

CaretParserPositions PositionsAfterSetup(const std::vector<std::string>& order) {
  MarkdownPipelineBuilder builder;
  for (const std::string& family : order) {
    if (family == "figures") {
      FigureExtension().Setup(builder);
    } else {
      FooterExtension().Setup(builder);
    }
  }
  CaretParserPositions positions;
  for (int i = 0; i < builder.BlockParsers.Count(); ++i) {
    if (dynamic_cast<FigureBlockParser*>(builder.BlockParsers[i]) != nullptr) positions.Figure = i;
    if (dynamic_cast<FooterBlockParser*>(builder.BlockParsers[i]) != nullptr) positions.Footer = i;
  }
  return positions;
}

TEST(FigureExtension, FigureParserEndsBeforeTheFooterParserInEitherSetupOrder) {
  const std::vector<std::vector<std::string>> orders = {
      {"figures", "footers"},
      {"footers", "figures"},
      {"figures", "footers", "figures", "footers"},
  };
  for (const auto& order : orders) {
    const CaretParserPositions positions = PositionsAfterSetup(order);
    EXPECT_EQ(positions.Figure, 0) << order.front();
    EXPECT_EQ(positions.Footer, 1) << order.front();
  }
}

TEST(FigureExtension, EachParserIsAddedOnce) {
  MarkdownPipelineBuilder builder;
  const int coreParsers = builder.BlockParsers.Count();
  FigureExtension().Setup(builder);
  FigureExtension().Setup(builder);
  FooterExtension().Setup(builder);
  FooterExtension().Setup(builder);
  EXPECT_EQ(builder.BlockParsers.Count(), coreParsers + 2);
}

TEST(FigureExtension, HtmlRenderersAreAppendedOnceAndOnlyToAnHtmlRenderer) {
  MarkdownPipelineBuilder builder;
  auto pipeline = builder.Build();
  Zarodor::Helpers::FastStringWriter writer;

  Zarodor::Renderers::HtmlRenderer html(&writer);
  const int coreRenderers = html.ObjectRenderers().Count();
  FigureExtension().Setup(*pipeline, html);
  FigureExtension().Setup(*pipeline, html);
  ASSERT_EQ(html.ObjectRenderers().Count(), coreRenderers + 2);
  EXPECT_NE(dynamic_cast<HtmlFigureRenderer*>(html.ObjectRenderers()[coreRenderers]), nullptr);
  EXPECT_NE(dynamic_cast<HtmlFigureCaptionRenderer*>(html.ObjectRenderers()[coreRenderers + 1]),
            nullptr);

  Zarodor::Renderers::Roundtrip::RoundtripRenderer roundtrip(&writer);
  const int roundtripRenderers = roundtrip.ObjectRenderers().Count();
  FigureExtension().Setup(*pipeline, roundtrip);
  EXPECT_EQ(roundtrip.ObjectRenderers().Count(), roundtripRenderers);
}

}  // namespace
}  // namespace ZarodorTests
