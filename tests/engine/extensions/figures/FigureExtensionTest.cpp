/*
 * Checks where set-up puts the figure parser and its HTML renderers, without converting any
 * Markdown. The figure and footer parsers must end up with the figure one first, whichever
 * extension is set up first and whether or not another parser was put in front in between. A
 * helper replays a list of set-up steps on a new builder and reports the resulting positions. The
 * other tests count entries before and after, to show that a repeated set-up adds nothing and that
 * a renderer of another kind is left alone.
 */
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
#include "engine/parsers/BlockParser.h"
#include "engine/parsers/BlockProcessor.h"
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

// A parser of no family, put at the front between two set-ups.
class FrontParser : public Zarodor::Parsers::BlockParser {
 public:
  // Never opens a block. The parser serves only to take up a place in the list.
  Zarodor::Parsers::BlockState TryOpen(Zarodor::Parsers::BlockProcessor&) override {
    return Zarodor::Parsers::BlockState::None;
  }
};

// The steps run in the given order on one builder. "figures" and "footers" name the extensions,
// and any other word puts a FrontParser at index 0, which moves the parsers already there one
// place back.
CaretParserPositions PositionsAfterSetup(const std::vector<std::string>& order) {
  MarkdownPipelineBuilder builder;
  for (const std::string& step : order) {
    if (step == "figures") {
      FigureExtension().Setup(builder);
    } else if (step == "footers") {
      FooterExtension().Setup(builder);
    } else {
      builder.BlockParsers.Insert(0, std::make_unique<FrontParser>());
    }
  }
  CaretParserPositions positions;
  // The scan runs to the end without stopping, so if a parser were in the list twice, its last
  // position would be reported.
  for (int i = 0; i < builder.BlockParsers.Count(); ++i) {
    if (dynamic_cast<FigureBlockParser*>(builder.BlockParsers[i]) != nullptr) positions.Figure = i;
    if (dynamic_cast<FooterBlockParser*>(builder.BlockParsers[i]) != nullptr) positions.Footer = i;
  }
  return positions;
}

TEST(FigureExtension, FigureParserEndsBeforeTheFooterParserInEitherSetupOrder) {
  struct Case {
    std::vector<std::string> Order;
    int Figure;
    int Footer;
  };
  // In the fourth row the figure parser starts at 0, is pushed to 1 by the front parser, and the
  // footer parser goes right behind it at 2. In the last row the footer parser is pushed to 1,
  // then to 2 when the figure parser takes the front, leaving the front parser between them.
  const std::vector<Case> cases = {
      {{"figures", "footers"}, 0, 1},
      {{"footers", "figures"}, 0, 1},
      {{"figures", "footers", "figures", "footers"}, 0, 1},
      {{"figures", "other", "footers"}, 1, 2},
      {{"footers", "other", "figures"}, 0, 2},
  };
  for (const Case& c : cases) {
    const CaretParserPositions positions = PositionsAfterSetup(c.Order);
    // The first step and the number of steps together identify the row, as no two rows share both.
    EXPECT_EQ(positions.Figure, c.Figure) << c.Order.front() << " " << c.Order.size();
    EXPECT_EQ(positions.Footer, c.Footer) << c.Order.front() << " " << c.Order.size();
  }
}

TEST(FigureExtension, EachParserIsAddedOnce) {
  MarkdownPipelineBuilder builder;
  // Counted before set-up, so the test doesn't depend on how many parsers a new builder has.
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
  // This stops the test if the renderers are missing, before the lines below index past the
  // original end. Those lines also fix the order: figure first, then caption.
  ASSERT_EQ(html.ObjectRenderers().Count(), coreRenderers + 2);
  EXPECT_NE(dynamic_cast<HtmlFigureRenderer*>(html.ObjectRenderers()[coreRenderers]), nullptr);
  EXPECT_NE(dynamic_cast<HtmlFigureCaptionRenderer*>(html.ObjectRenderers()[coreRenderers + 1]),
            nullptr);

  // The same set-up call on a round-trip renderer must leave its list at the same length, so the
  // HTML renderers are added by the kind of renderer passed in.
  Zarodor::Renderers::Roundtrip::RoundtripRenderer roundtrip(&writer);
  const int roundtripRenderers = roundtrip.ObjectRenderers().Count();
  FigureExtension().Setup(*pipeline, roundtrip);
  EXPECT_EQ(roundtrip.ObjectRenderers().Count(), roundtripRenderers);
}

}  // namespace
}  // namespace ZarodorTests
