// The link parser's stack of openers against opener nodes in the tree (the plain parser): the
// same HTML for every short bracket string, with the core parsers alone and with the families
// that read link openers (footnotes, heading references, auto-links, abbreviations, task lists),
// and an unclosed bracket that stays one literal with the text around it.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "engine/Markdown.h"
#include "engine/MarkdownExtensions.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/parsers/MarkdownParser.h"
#include "engine/parsers/inlines/LinkInlineParser.h"
#include "engine/syntax/LeafBlock.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/TypeTest.h"
#include "engine/syntax/inlines/ContainerInline.h"
#include "engine/syntax/inlines/LiteralInline.h"
#include "tests/engine/parsers/inlines/InlineTestPipelines.h"
#include "tests/fuzz/EveryKeyword.h"

namespace ZarodorTests {
namespace {

using Zarodor::MarkdownPipeline;
using Zarodor::MarkdownPipelineBuilder;

// The pipeline of `keywords` (none: the core), with opener nodes for `plain`.
std::shared_ptr<MarkdownPipeline> PipelineOf(std::string_view keywords, bool plain) {
  MarkdownPipelineBuilder builder;
  if (!keywords.empty()) Zarodor::MarkdownExtensions::Configure(builder, std::string(keywords));
  if (plain) {
    builder.InlineParsers.Replace<Zarodor::Parsers::Inlines::LinkInlineParser>(
        std::make_unique<PlainLinkParser>());
  }
  return builder.Build();
}

class LinkOpenerStackTest : public testing::Test {
 protected:
  void Use(std::string_view keywords) {
    stacked_ = PipelineOf(keywords, /*plain=*/false);
    plain_ = PipelineOf(keywords, /*plain=*/true);
  }

  void Compare(const std::string& markdown) {
    ++compared_;
    const std::string expected = HtmlOrError(markdown, plain_);
    const std::string actual = HtmlOrError(markdown, stacked_);
    if (expected == actual) return;
    if (++differences_ <= 5) {
      ADD_FAILURE() << "input: \"" << markdown << "\"\nnodes: " << expected
                    << "\nstack: " << actual;
    }
  }

  // Every string of up to `maxLength` characters over `alphabet`, alone and before definitions
  // of the labels they may name, then random longer ones over `pieces`.
  void CompareAll(std::string_view alphabet, int maxLength,
                  const std::vector<std::string_view>& pieces) {
    constexpr std::string_view definitions = "\n\n[a]: /u\n[^a]: note\n\n# a\n";
    ForEachString(alphabet, maxLength, [&](const std::string& text) {
      Compare(text);
      Compare(text + std::string(definitions));
    });
    std::uniform_int_distribution<int> length(6, 24);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::string text;
    for (int i = 0; i < 20000; ++i) {
      text.clear();
      for (int n = length(random_); n > 0; --n) text += pieces[pick(random_)];
      text += definitions;
      Compare(text);
    }
  }

  void TearDown() override { EXPECT_EQ(differences_, 0) << "of " << compared_ << " inputs"; }

  std::shared_ptr<MarkdownPipeline> stacked_;
  std::shared_ptr<MarkdownPipeline> plain_;
  std::mt19937 random_{20261217};
  int compared_ = 0;
  int differences_ = 0;
};

// No raw anchors or web addresses: the auto-links remember per node whether it stands inside an
// anchor or an opener, and opener nodes move nodes about when their brackets are given back,
// which that memo does not follow. Attribute groups and pipes neither: right after a bracket they
// differ on purpose. The cases below show what the stack makes of them.
const std::vector<std::string_view> kPieces = {
    "[",     "]",    "![", "(",    ")",     "a",   " ",   "*",  "_",  "`", "[a]", "[^a]",
    "[^a][", "(/x)", "\n", "  \n", "&amp;", "\\[", "[ ]", "~~", "==", "^", "$x$", "<b>"};

TEST_F(LinkOpenerStackTest, TheCoreMakesWhatOpenerNodesMake) {
  Use("");
  CompareAll("[]()!a*", 6, kPieces);
}

TEST_F(LinkOpenerStackTest, EveryFamilyMakesWhatOpenerNodesMake) {
  Use(EveryKeyword());
  CompareAll("[]()a^", 5, kPieces);
}

TEST_F(LinkOpenerStackTest, PreciseSourcePositionsMakeWhatOpenerNodesMake) {
  // Pipe tables ask for precise positions and split cells by them.
  Use("pipetables+advanced");
  CompareAll("[]()a\n", 5, kPieces);
}

// An opener is text until its link is made, for every family that looks at what stands before
// it: an attribute group after it is a group after text (it once went to the opener and was lost
// with it), a pipe after it splits the row (it once cut the row short), and an address after a
// bracket given back is an address (the auto-links once kept the opener's answer for it).
TEST(LinkOpenerStackTreeTest, FamiliesSeeAnOpenerAsText) {
  struct Case {
    const char* Markdown;
    const char* Html;
  };
  const Case cases[] = {
      {"[http://a.b c\n", "<p>[http://a.b c</p>\n"},
      {"![_http://a.b] http://a.b_\n",
       "<p>![<em>http://a.b] <a href=\"http://a.b\">http://a.b</a></em></p>\n"},
      {"a [{.c} b\n", "<p>a [{.c} b</p>\n"},
      {"a [{.c}\n", "<p>a [{.c}</p>\n"},
      {"a [ {.c}\n", "<p class=\"c\">a [ </p>\n"},
      {"[{#i} b](u)\n", "<p><a href=\"u\">{#i} b</a></p>\n"},
      {"x [|b\n-|-\n",
       "<table>\n<thead>\n<tr>\n<th>x [</th>\n<th>b</th>\n</tr>\n</thead>\n</table>\n"},
      {"[x [^a][y] z](/u)\n\n[^a]: n\n",
       "<p>[x <a id=\"fnref:1\" href=\"#fn:1\" class=\"footnote-ref\"><sup>1</sup></a>[y] "
       "z](/u)</p>\n"},
      {"[x [a] z](/u) [a]\n\n# a\n",
       "<p><a href=\"/u\">x [a] z</a> <a href=\"#a\">a</a></p>\n<h1 id=\"a\">a</h1>\n"},
  };
  const auto pipeline = PipelineOf("advanced", /*plain=*/false);
  for (const Case& c : cases) {
    const std::string html = Zarodor::Markdown::ToHtml(c.Markdown, pipeline);
    EXPECT_EQ(html.substr(0, std::string_view(c.Html).size()), c.Html) << c.Markdown;
  }
}

// Unclosed brackets are text: the leaf holds one literal of them and the text around them.
TEST(LinkOpenerStackTreeTest, UnclosedBracketsStayOneLiteral) {
  for (const std::string_view markdown : {"a [[[b ![c [d\n", "[x](y) [[[z\n"}) {
    auto document = Zarodor::Parsers::MarkdownParser::Parse(markdown);
    const auto* leaf = static_cast<const Zarodor::Syntax::LeafBlock*>((*document)[0]);
    const Zarodor::Syntax::Inlines::Inline* last = leaf->Inline()->LastChild();
    ASSERT_NE(last, nullptr) << markdown;
    ASSERT_TRUE(Zarodor::Syntax::IsExactly<Zarodor::Syntax::Inlines::LiteralInline>(*last))
        << markdown;
    const auto& literal = static_cast<const Zarodor::Syntax::Inlines::LiteralInline&>(*last);
    const std::string_view expected = markdown.starts_with("a") ? "a [[[b ![c [d" : " [[[z";
    EXPECT_EQ(literal.ToString(), expected);
    EXPECT_EQ(last->PreviousSibling() == nullptr, markdown.starts_with("a"));
  }
}

}  // namespace
}  // namespace ZarodorTests
