// The renderer step of the families: the families that write HTML of their own add their object
// renderers to an HTML renderer of exactly the core type and leave a renderer derived from it
// alone (it decides its own output); alerts add theirs to any renderer, and so does YAML front
// matter, whose renderer writes nothing.

#include <gtest/gtest.h>

#include <string_view>

#include "engine/helpers/FastStringWriter.h"
#include "engine/renderers/HtmlRenderer.h"
#include "tests/engine/extensions/ExtensionTestPipelines.h"
#include "tests/engine/extensions/KeywordTables.h"

namespace ZarodorTests {
namespace {

using Zarodor::Helpers::FastStringWriter;
using Zarodor::Renderers::HtmlRenderer;

class DerivedHtmlRenderer final : public HtmlRenderer {
 public:
  using HtmlRenderer::HtmlRenderer;
};

/// The number of object renderers `renderer` holds once the pipeline of `keywords` set it up.
int ObjectRenderersAfterSetup(std::string_view keywords, HtmlRenderer& renderer) {
  PipelineFor(keywords)->Setup(&renderer);
  return renderer.ObjectRenderers().Count();
}

struct SetupCase {
  std::string_view Keywords;
  bool DerivedRendererTakesThem;
};

// One row per keyword whose family adds object renderers of its own to the HTML renderer.
constexpr SetupCase kSetups[] = {
    {"pipetables", false},       {"gfm-pipetables", false},  {"gridtables", false},
    {"footnotes", false},        {"abbreviations", false},   {"mathematics", false},
    {"customcontainers", false}, {"definitionlists", false}, {"figures", false},
    {"footers", false},          {"tasklists", false},       {"alerts", true},
    {"bootstrap", false},        {"smartypants", false},     {"yaml", true},
};

// The keywords whose families add no object renderer to it (they write through the core's, set
// its switches or add try-writers).
constexpr std::string_view kNoRenderer[] = {
    "common",        "listextras",     "hardlinebreak",   "globalization",   "citations",
    "attributes",    "emojis",         "medialinks",      "autoidentifiers", "diagrams",
    "nofollowlinks", "noopenerlinks",  "noreferrerlinks", "nohtml",          "nonascii-noescape",
    "autolinks",     "emphasisextras",
};

TEST(RendererSetupTest, FamiliesAddRenderersOnlyToTheRenderersTheyWriteFor) {
  FastStringWriter writer;
  HtmlRenderer plainCore(&writer);
  DerivedHtmlRenderer plainDerived(&writer);
  const int coreBase = ObjectRenderersAfterSetup("", plainCore);
  const int derivedBase = ObjectRenderersAfterSetup("", plainDerived);
  for (const SetupCase& c : kSetups) {
    SCOPED_TRACE(c.Keywords);
    HtmlRenderer core(&writer);
    DerivedHtmlRenderer derived(&writer);
    EXPECT_GT(ObjectRenderersAfterSetup(c.Keywords, core), coreBase);
    const int derivedCount = ObjectRenderersAfterSetup(c.Keywords, derived);
    if (c.DerivedRendererTakesThem) {
      EXPECT_GT(derivedCount, derivedBase);
    } else {
      EXPECT_EQ(derivedCount, derivedBase);
    }
  }
}

// A new keyword has a row, or stands among those that add no object renderer, and either is
// true of it: a missing row fails here.
TEST(RendererSetupTest, EveryKeywordThatAddsRenderersHasARow) {
  FastStringWriter writer;
  HtmlRenderer plainCore(&writer);
  const int coreBase = ObjectRenderersAfterSetup("", plainCore);
  for (const std::string_view keyword : TableKeywords()) {
    SCOPED_TRACE(keyword);
    bool hasRow = false;
    for (const SetupCase& c : kSetups) hasRow = hasRow || c.Keywords == keyword;
    ExpectRowOrNone(keyword, hasRow, kNoRenderer);
    HtmlRenderer core(&writer);
    EXPECT_EQ(ObjectRenderersAfterSetup(keyword, core) > coreBase, hasRow);
  }
}

}  // namespace
}  // namespace ZarodorTests
