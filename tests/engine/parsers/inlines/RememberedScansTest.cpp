// The inline parsers remember what earlier scans of a leaf learnt (failed emphasis opener
// searches, backtick runs, unterminated destinations, titles and HTML constructs, the open link
// openers) so that a leaf costs linear time. Each shortcut claims to give the same result as the
// plain search; these tests compare the two on many generated inputs.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/engine/parsers/inlines/InlineTestPipelines.h"

namespace ZarodorTests {
namespace {

class RememberedScansTest : public ::testing::Test {
 protected:
  // Compares both pipelines on `markdown`; reports the first few differences in full.
  void Compare(const std::string& markdown) {
    ++compared_;
    const std::string expected = HtmlOrError(markdown, plain_);
    const std::string actual = HtmlOrError(markdown);
    if (expected == actual) return;
    if (++differences_ <= 5) {
      ADD_FAILURE() << "input: \"" << markdown << "\"\nplain:  " << expected
                    << "\nshortcut: " << actual;
    }
  }

  void TearDown() override { EXPECT_EQ(differences_, 0) << "of " << compared_ << " inputs"; }

  std::shared_ptr<Zarodor::MarkdownPipeline> plain_ = PlainScanPipeline();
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
