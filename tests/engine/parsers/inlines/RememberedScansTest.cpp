// The inline parsers remember what earlier scans of a leaf learnt (failed emphasis opener
// searches, backtick runs, unterminated destinations, titles and HTML constructs, the open link
// openers) so that a leaf costs linear time. Each shortcut claims to give the same result as the
// plain search; these tests compare the two on many generated inputs.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/IMarkdownExtension.h"
#include "engine/renderers/IMarkdownRenderer.h"
#include "engine/renderers/html/inlines/EmphasisInlineRenderer.h"
#include "engine/syntax/inlines/EmphasisInline.h"
#include "tests/engine/parsers/inlines/InlineTestPipelines.h"

namespace ZarodorTests {
namespace {

// A '~' kind of one or two characters whose one-character pairings hold no white space,
// written as <sub> and <del>.
class SubscriptKind final : public Zarodor::IMarkdownExtension {
 public:
  void Setup(Zarodor::MarkdownPipelineBuilder& builder) override {
    auto* parser = builder.InlineParsers.Find<Zarodor::Parsers::Inlines::EmphasisInlineParser>();
    parser->EmphasisDescriptors.emplace_back('~', 1, 2, true);
    parser->EmphasisDescriptors.back().EnableWhitespaceInSingle = false;
  }

  void Setup(Zarodor::MarkdownPipeline&, Zarodor::Renderers::IMarkdownRenderer& renderer) override {
    using Zarodor::Renderers::Html::Inlines::EmphasisInlineRenderer;
    auto* emphasis = renderer.ObjectRenderers().Find<EmphasisInlineRenderer>();
    emphasis->GetTag = [previous =
                            emphasis->GetTag](const Zarodor::Syntax::Inlines::EmphasisInline& node)
        -> std::optional<std::string_view> {
      if (node.DelimiterChar != '~') return previous(node);
      return node.DelimiterCount == 2 ? "del" : "sub";
    };
  }
};

std::shared_ptr<Zarodor::MarkdownPipeline> WithSubscriptKind(bool plain) {
  using Zarodor::Parsers::Inlines::EmphasisInlineParser;
  Zarodor::MarkdownPipelineBuilder builder;
  if (plain) {
    builder.InlineParsers.Replace<EmphasisInlineParser>(std::make_unique<PlainEmphasisParser>());
  }
  builder.Extensions.Add(std::make_unique<SubscriptKind>());
  return builder.Build();
}

class RememberedScansTest : public ::testing::Test {
 protected:
  // Compares both pipelines on `markdown`; reports the first few differences in full.
  void Compare(const std::string& markdown) {
    ++compared_;
    const std::string expected = HtmlOrError(markdown, plain_);
    const std::string actual = HtmlOrError(markdown, shortcut_);
    if (expected == actual) return;
    if (++differences_ <= 5) {
      ADD_FAILURE() << "input: \"" << markdown << "\"\nplain:  " << expected
                    << "\nshortcut: " << actual;
    }
  }

  void TearDown() override { EXPECT_EQ(differences_, 0) << "of " << compared_ << " inputs"; }

  std::shared_ptr<Zarodor::MarkdownPipeline> plain_ = PlainScanPipeline();
  std::shared_ptr<Zarodor::MarkdownPipeline> shortcut_;
  std::mt19937 random_{20261216};
  int compared_ = 0;
  int differences_ = 0;
};

// Every string of up to 7 characters over a small delimiter alphabet, then longer random ones
// with more characters that change flanking.
TEST_F(RememberedScansTest, BoundedEmphasisOpenerSearchMatchesThePlainSearch) {
  constexpr std::string_view alphabet = "*_a ";
  ForEachString(alphabet, 7, [this](const std::string& text) { Compare(text); });

  std::string text;

  constexpr std::string_view wide = "****___a !.";
  std::uniform_int_distribution<int> length(8, 28);
  std::uniform_int_distribution<std::size_t> pick(0, wide.size() - 1);
  for (int i = 0; i < 30000; ++i) {
    text.clear();
    for (int n = length(random_); n > 0; --n) text.push_back(wide[pick(random_)]);
    Compare(text);
  }
}

// The same for a kind whose one-character pairings refuse white space: the refusal depends on
// where the closer stands and whether its count is one.
TEST_F(RememberedScansTest, BoundedSearchOfAKindWithoutSpacedSinglesMatchesThePlainSearch) {
  plain_ = WithSubscriptKind(/*plain=*/true);
  shortcut_ = WithSubscriptKind(/*plain=*/false);
  ForEachString("~*a ", 7, [this](const std::string& text) { Compare(text); });

  constexpr std::string_view wide = "~~~~**a !.";
  std::uniform_int_distribution<int> length(8, 28);
  std::uniform_int_distribution<std::size_t> pick(0, wide.size() - 1);
  std::string text;
  for (int i = 0; i < 30000; ++i) {
    text.clear();
    for (int n = length(random_); n > 0; --n) text.push_back(wide[pick(random_)]);
    Compare(text);
  }
}

// Token soup of brackets, destinations, titles, backtick runs and HTML constructs, some with a
// reference definition in front so that reference forms resolve.
TEST_F(RememberedScansTest, LinkCodeAndHtmlShortcutsMatchThePlainScans) {
  const std::vector<std::string_view> tokens = {
      "[",   "]",  "](", "(",         ")",   "![",   "[a]", "[]",    "<",       ">",  "<a", "<!--",
      "-->", "<?", "?>", "<![CDATA[", "]]>", "<!A ", "`",   "``",    "```",     "\"", "'",  "\\",
      " ",   " ",  "a",  "b",         "\n",  "*",    "_",   "&amp;", "<x@y.z>", "u:"};
  std::uniform_int_distribution<int> length(1, 24);
  std::uniform_int_distribution<std::size_t> pick(0, tokens.size() - 1);
  std::bernoulli_distribution withDefinition(0.3);
  std::string text;
  for (int i = 0; i < 40000; ++i) {
    text = withDefinition(random_) ? "[a]: /u 't'\n\n" : "";
    for (int n = length(random_); n > 0; --n) text.append(tokens[pick(random_)]);
    Compare(text);
  }
}

}  // namespace
}  // namespace ZarodorTests
