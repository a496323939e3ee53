// Brackets and runs that nothing resolves are text: however many a paragraph holds, they never
// reach a depth limit, neither while parsing nor while rendering, and the finished tree holds
// no delimiter. Real nesting beyond the limits still fails.

#include <gtest/gtest.h>

#include <string>

#include "engine/Markdown.h"
#include "engine/helpers/Exceptions.h"
#include "engine/helpers/ThrowHelper.h"
#include "engine/parsers/MarkdownParser.h"
#include "engine/parsers/inlines/UnresolvedDelimiters.h"
#include "engine/syntax/LeafBlock.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/inlines/ContainerInline.h"
#include "engine/syntax/inlines/Inline.h"

namespace ZarodorTests {
namespace {

using Zarodor::Markdown;
using Zarodor::Helpers::ThrowHelper;
using Zarodor::Parsers::Inlines::UnresolvedDelimiters;
using Zarodor::Syntax::Inlines::Inline;

std::string Repeat(std::string_view text, int count) {
  std::string result;
  for (int i = 0; i < count; ++i) result.append(text);
  return result;
}

// The deepest inline nesting of the document's first leaf, and whether any delimiter is left.
struct TreeShape {
  int Depth = 0;
  bool HasDelimiter = false;
};

TreeShape ShapeOf(const std::string& markdown) {
  auto document = Zarodor::Parsers::MarkdownParser::Parse(markdown);
  auto* leaf = dynamic_cast<Zarodor::Syntax::LeafBlock*>((*document)[0]);
  TreeShape shape;
  if (leaf == nullptr || leaf->Inline() == nullptr) return shape;
  Inline* root = leaf->Inline();
  int depth = 0;
  Inline* node = leaf->Inline()->FirstChild();
  while (node != nullptr) {
    shape.HasDelimiter = shape.HasDelimiter || UnresolvedDelimiters::IsDelimiter(*node);
    if (node->IsContainerInline()) {
      if (Inline* child =
              static_cast<Zarodor::Syntax::Inlines::ContainerInline*>(node)->FirstChild()) {
        node = child;
        shape.Depth = std::max(shape.Depth, ++depth);
        continue;
      }
    }
    while (node != nullptr && node->NextSibling() == nullptr) {
      node = node->Parent() == root ? nullptr : node->Parent();
      --depth;
    }
    if (node != nullptr) node = node->NextSibling();
  }
  return shape;
}

void ExpectDepthError(const std::string& markdown) {
  try {
    Markdown::ToHtml(markdown);
    ADD_FAILURE() << "no depth error for " << markdown.substr(0, 40) << "...";
  } catch (const Zarodor::Helpers::ArgumentException& error) {
    EXPECT_EQ(std::string(error.what()), ThrowHelper::DepthLimitMessage);
  }
}

struct Unresolved {
  const char* Pattern;
  const char* Rendered;  // the pattern as the paragraph shows it
};

TEST(UnresolvedDelimitersTest, AnyNumberRendersAsText) {
  const Unresolved patterns[] = {
      {"[", "["},     {"[a ", "[a "},   {"![a ", "![a "},       {"*a ", "*a "},
      {"_a ", "_a "}, {"[*a ", "[*a "}, {"[a][b] ", "[a][b] "},
  };
  // Past the renderer's limit, past the inline processor's limit, and well beyond.
  const int counts[] = {ThrowHelper::DefaultDepthLimit + 10, ThrowHelper::LargeDepthLimit + 10,
                        50000};
  for (const Unresolved& pattern : patterns) {
    for (int count : counts) {
      const std::string markdown = Repeat(pattern.Pattern, count) + "x\n";
      std::string html;
      ASSERT_NO_THROW(html = Markdown::ToHtml(markdown)) << pattern.Pattern << " x " << count;
      EXPECT_EQ(html, "<p>" + Repeat(pattern.Rendered, count) + "x</p>\n")
          << pattern.Pattern << " x " << count;
    }
  }
}

TEST(UnresolvedDelimitersTest, TreeHoldsNoDelimiterAndStaysFlat) {
  const std::string inputs[] = {
      Repeat("[a ", 300) + "\n",
      // Resolved emphasis inside unresolved brackets, and brackets inside resolved emphasis.
      Repeat("[*a* ", 300) + "\n",
      "*" + Repeat("[a ", 300) + "a*\n",
      Repeat("![[a](b) ", 300) + "\n",
  };
  for (const std::string& markdown : inputs) {
    const TreeShape shape = ShapeOf(markdown);
    EXPECT_FALSE(shape.HasDelimiter) << markdown.substr(0, 20);
    EXPECT_LE(shape.Depth, 2) << markdown.substr(0, 20);
  }
  EXPECT_EQ(Markdown::ToHtml("*" + Repeat("[a ", 3) + "a*\n"), "<p><em>[a [a [a a</em></p>\n");
  EXPECT_EQ(Markdown::ToHtml(Repeat("![[a](b) ", 2) + "\n"),
            "<p>![<a href=\"b\">a</a> ![<a href=\"b\">a</a></p>\n");
}

TEST(UnresolvedDelimitersTest, RealNestingBeyondTheLimitsStillFails) {
  const int deep = ThrowHelper::DefaultDepthLimit + 10;
  // Matched emphasis, nested: "*a *a ... b***...".
  ExpectDepthError(Repeat("*a ", deep) + "b" + std::string(static_cast<std::size_t>(deep), '*') +
                   "\n");
  // Links in images, nested.
  ExpectDepthError(Repeat("![", deep) + "a" + Repeat("](b)", deep) + "\n");
  // Block quotes.
  ExpectDepthError(Repeat(">", ThrowHelper::LargeDepthLimit + 10) + " a\n");
  // Just inside the renderer's limit, nested emphasis still renders.
  const int shallow = ThrowHelper::DefaultDepthLimit - 10;
  EXPECT_NO_THROW(Markdown::ToHtml(Repeat("*a ", shallow) + "b" +
                                   std::string(static_cast<std::size_t>(shallow), '*') + "\n"));
}

}  // namespace
}  // namespace ZarodorTests
