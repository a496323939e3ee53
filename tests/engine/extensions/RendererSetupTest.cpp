// The renderer step of the families: the families that write HTML of their own add their object
// renderers to an HTML renderer of exactly the core type and leave a renderer derived from it
// alone (it decides its own output); alerts add theirs to any renderer.

#include <gtest/gtest.h>

#include <string_view>

#include "engine/helpers/FastStringWriter.h"
#include "engine/renderers/HtmlRenderer.h"
#include "tests/engine/extensions/ExtensionTestPipelines.h"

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

TEST(RendererSetupTest, FamiliesAddRenderersOnlyToTheRenderersTheyWriteFor) {
  const SetupCase cases[] = {
      {"pipetables", false},      {"gridtables", false},  {"footnotes", false},
      {"abbreviations", false},   {"mathematics", false}, {"customcontainers", false},
      {"definitionlists", false}, {"figures", false},     {"footers", false},
      {"tasklists", false},       {"alerts", true},
  };
  FastStringWriter writer;
  HtmlRenderer plainCore(&writer);
  DerivedHtmlRenderer plainDerived(&writer);
  const int coreBase = ObjectRenderersAfterSetup("", plainCore);
  const int derivedBase = ObjectRenderersAfterSetup("", plainDerived);
  for (const SetupCase& c : cases) {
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

}  // namespace
}  // namespace ZarodorTests
