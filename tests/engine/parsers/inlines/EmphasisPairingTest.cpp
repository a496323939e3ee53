// A pairing that uses up both delimiters relinks the tree in one step when every node involved
// is of a core class; with a family's emphasis node it goes through the general tree steps. Both
// must give the same document.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/MarkdownPipelineBuilder.h"
#include "engine/parsers/InlineProcessor.h"
#include "engine/parsers/inlines/EmphasisInlineParser.h"
#include "engine/syntax/inlines/EmphasisInline.h"
#include "tests/engine/parsers/inlines/InlineTestPipelines.h"

namespace ZarodorTests {
namespace {

using Zarodor::Parsers::InlineProcessor;
using Zarodor::Parsers::Inlines::EmphasisInlineParser;
using Zarodor::Syntax::Inlines::EmphasisInline;

// A family's emphasis node: rendered as emphasis, but not exactly the core class.
class FamilyEmphasis final : public EmphasisInline {};

std::shared_ptr<Zarodor::MarkdownPipeline> FamilyEmphasisPipeline() {
  Zarodor::MarkdownPipelineBuilder builder;
  auto* emphasis = builder.InlineParsers.Find<EmphasisInlineParser>();
  emphasis->TryCreateEmphasisInlineList.push_back(
      [](InlineProcessor& processor, char delimiterChar, int delimiterCount) -> EmphasisInline* {
        auto* node = processor.New<FamilyEmphasis>();
        node->DelimiterChar = delimiterChar;
        node->DelimiterCount = delimiterCount;
        return node;
      });
  return builder.Build();
}

TEST(EmphasisPairingTest, OneStepPairingMatchesTheGeneralSteps) {
  const auto family = FamilyEmphasisPipeline();
  int differences = 0;
  auto compare = [&](const std::string& markdown) {
    const std::string expected = HtmlOrError(markdown, family);
    const std::string actual = HtmlOrError(markdown);
    if (expected != actual && ++differences <= 5) {
      ADD_FAILURE() << "input: \"" << markdown << "\"\ngeneral: " << expected
                    << "\none step: " << actual;
    }
  };

  // Every string of up to 7 characters over a small alphabet.
  constexpr std::string_view alphabet = "*_a ";
  ForEachString(alphabet, 7, compare);

  std::string text;

  // Longer runs mixed with links, code and line breaks.
  const std::vector<std::string_view> tokens = {"*", "**",   "***", "_", "__", "a",  " ",
                                                "[", "](u)", "]",   "`", "!",  "\n", "b c"};
  std::mt19937 random(5);
  std::uniform_int_distribution<int> length(2, 20);
  std::uniform_int_distribution<std::size_t> pick(0, tokens.size() - 1);
  for (int i = 0; i < 20000; ++i) {
    text.clear();
    for (int n = length(random); n > 0; --n) text.append(tokens[pick(random)]);
    compare(text);
  }
  EXPECT_EQ(differences, 0);
}

}  // namespace
}  // namespace ZarodorTests
