/*
 * Builds small block trees by hand, with no parser involved, and compares the exact HTML that the
 * renderer writes for them. The helpers take nodes and text storage from the fixture's document, a
 * test sets options and attributes and adds the blocks, and `Render` then writes the whole
 * document into the fixture's writer. Nothing here empties that writer, so each test calls
 * `Render` once and uses a writer of its own for further output.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/helpers/FastStringWriter.h"
#include "engine/renderers/HtmlRenderer.h"
#include "engine/renderers/html/CodeBlockRenderer.h"
#include "engine/renderers/html/HtmlAttributes.h"
#include "engine/syntax/CodeBlock.h"
#include "engine/syntax/FencedCodeBlock.h"
#include "engine/syntax/HeadingBlock.h"
#include "engine/syntax/HtmlBlock.h"
#include "engine/syntax/ListBlock.h"
#include "engine/syntax/ListItemBlock.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/ParagraphBlock.h"
#include "engine/syntax/QuoteBlock.h"
#include "engine/syntax/ThematicBreakBlock.h"
#include "engine/syntax/inlines/ContainerInline.h"
#include "engine/syntax/inlines/LiteralInline.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;
using namespace Zarodor::Renderers;
using namespace Zarodor::Renderers::Html;

using Helpers::FastStringWriter;
using Helpers::StringSlice;
using namespace Syntax;

class HtmlBlockRenderersTest : public ::testing::Test {
 protected:
  // A leaf whose inline tree is one literal.
  template <class T>
  T* Leaf(std::string_view text) {
    // The returned node belongs to no parent yet: the caller adds it to the document, an item or a
    // quote, or it never shows in the output. The text is copied into the document, so the node
    // does not depend on the caller's buffer.
    auto* leaf = document_.New<T>();
    auto* root = document_.New<Inlines::ContainerInline>();
    root->AppendChild(document_.New<Inlines::LiteralInline>(document_.CopyString(text)));
    leaf->SetInline(root);
    return leaf;
  }

  // A leaf holding raw lines.
  template <class T>
  T* RawLeaf(std::initializer_list<std::string_view> lines) {
    auto* leaf = document_.New<T>();
    int number = 0;
    for (std::string_view line : lines) {
      const std::string_view text = document_.CopyString(line);
      // The end of a slice is inclusive, hence the minus one: "a<b" spans 0 to 2, and an empty
      // line would span 0 to -1, which is empty. Lines are numbered from 0 in the order given.
      leaf->AppendLine(
          document_,
          StringSlice(text, 0, static_cast<int>(text.size()) - 1, Helpers::NewLine::LineFeed), 0,
          number++, 0, false);
    }
    return leaf;
  }

  // Gives each text an item of its own with a single paragraph in it. The bullet type is only a
  // starting value, '1' or '-', that a test may overwrite before rendering.
  ListBlock* List(bool ordered, bool loose, std::initializer_list<std::string_view> items) {
    auto* list = document_.New<ListBlock>();
    list->IsOrdered = ordered;
    list->IsLoose = loose;
    list->BulletType = ordered ? '1' : '-';
    for (std::string_view text : items) {
      auto* item = document_.New<ListItemBlock>();
      item->Add(Leaf<ParagraphBlock>(text));
      list->Add(item);
    }
    return list;
  }

  std::string Render() {
    renderer_.Render(document_);
    return writer_.ToString();
  }

  MarkdownDocument document_;
  FastStringWriter writer_;
  // Members are built in the order they are declared and destroyed in reverse, so the writer
  // exists before the renderer gets its address and outlives it. Keep the writer above.
  HtmlRenderer renderer_{&writer_};
};

TEST_F(HtmlBlockRenderersTest, Headings) {
  auto* h3 = Leaf<HeadingBlock>("Hi");
  h3->Level = 3;
  // No level is set here, so the expected h0 also pins the default of 0. The number goes into the
  // tag as it is: 0 and 7 lie outside HTML's h1 to h6 and are neither clamped nor refused.
  auto* h0 = Leaf<HeadingBlock>("Zero");
  auto* h7 = Leaf<HeadingBlock>("Seven");
  h7->Level = 7;
  document_.Add(h3);
  document_.Add(h0);
  document_.Add(h7);
  EXPECT_EQ(Render(), "<h3>Hi</h3>\n<h0>Zero</h0>\n<h7>Seven</h7>\n");
}

TEST_F(HtmlBlockRenderersTest, ParagraphsAndAttributes) {
  document_.Add(Leaf<ParagraphBlock>("a"));
  // Only this paragraph gets an attribute set, so the first one must come out with a bare tag. The
  // `<` in the text shows that the content is escaped.
  auto* second = Leaf<ParagraphBlock>("b<");
  HtmlAttributesExtensions::GetAttributes(*second, document_).Id = "x";
  document_.Add(second);
  EXPECT_EQ(Render(), "<p>a</p>\n<p id=\"x\">b&lt;</p>\n");
}

// Looseness decides about the paragraph tags: a tight item holds the bare text on one line, while
// a loose one keeps `<p>` and the line end after it.
TEST_F(HtmlBlockRenderersTest, TightAndLooseLists) {
  document_.Add(List(false, false, {"a", "b"}));
  document_.Add(List(false, true, {"c"}));
  EXPECT_EQ(Render(),
            "<ul>\n<li>a</li>\n<li>b</li>\n</ul>\n"
            "<ul>\n<li><p>c</p>\n</li>\n</ul>\n");
}

TEST_F(HtmlBlockRenderersTest, OrderedListStartAndType) {
  // A start is written only when it differs from "1", and a type only when the bullet is not '1'.
  // So "3" gives `start="3"`, "1" gives a plain `<ol>`, and the 'a' list, with no start set, gives
  // `type="a"` alone.
  auto* three = List(true, false, {"x"});
  three->OrderedStart = "3";
  auto* one = List(true, false, {"y"});
  one->OrderedStart = "1";
  auto* letters = List(true, false, {"z"});
  letters->BulletType = 'a';
  document_.Add(three);
  document_.Add(one);
  document_.Add(letters);
  EXPECT_EQ(Render(),
            "<ol start=\"3\">\n<li>x</li>\n</ol>\n"
            "<ol>\n<li>y</li>\n</ol>\n"
            "<ol type=\"a\">\n<li>z</li>\n</ol>\n");
}

TEST_F(HtmlBlockRenderersTest, QuoteKeepsParagraphTagsInsideTightItem) {
  // Built by hand because `List` puts nothing but paragraphs into items. The list is tight, which
  // drops the tags of a paragraph directly in an item, yet the quote in between must bring them
  // back for its own paragraph.
  auto* list = document_.New<ListBlock>();
  list->BulletType = '-';
  auto* item = document_.New<ListItemBlock>();
  auto* quote = document_.New<QuoteBlock>();
  quote->Add(Leaf<ParagraphBlock>("q"));
  item->Add(quote);
  list->Add(item);
  document_.Add(list);
  EXPECT_EQ(Render(), "<ul>\n<li>\n<blockquote>\n<p>q</p>\n</blockquote>\n</li>\n</ul>\n");
  // The flag is changed while the list is written and must be back at its old value afterwards, or
  // paragraphs rendered later would lose their tags.
  EXPECT_FALSE(renderer_.ImplicitParagraph);
}

TEST_F(HtmlBlockRenderersTest, ListChildThatIsNotAnItemIsAnInvalidCast) {
  auto* list = document_.New<ListBlock>();
  list->Add(Leaf<ParagraphBlock>("p"));
  document_.Add(list);
  EXPECT_THROW(Render(), std::bad_cast);
  // The flag has to be reset on the way out of an exception too, not just after a normal return.
  EXPECT_FALSE(renderer_.ImplicitParagraph);
}

TEST_F(HtmlBlockRenderersTest, ThematicBreakAndBlockTagsOff) {
  document_.Add(document_.New<ThematicBreakBlock>());
  document_.Add(Leaf<ParagraphBlock>("p"));
  EXPECT_EQ(Render(), "<hr />\n<p>p</p>\n");

  FastStringWriter plain;
  HtmlRenderer renderer(&plain);
  // With block tags off the thematic break leaves nothing behind, not even a line end, and the
  // paragraph keeps its text and line end. A second renderer and writer keep this output apart
  // from the first.
  renderer.EnableHtmlForBlock = false;
  renderer.Render(document_);
  EXPECT_EQ(plain.ToString(), "p\n");
}

TEST_F(HtmlBlockRenderersTest, CodeBlocks) {
  document_.Add(RawLeaf<CodeBlock>({"a<b", "c"}));
  auto* fenced = RawLeaf<FencedCodeBlock>({"x & y"});
  fenced->Info = "abc";
  // The class is set by hand because the info string alone yields none when rendering. It lands on
  // `<code>`, not on `<pre>`.
  HtmlAttributesExtensions::GetAttributes(*fenced, document_).AddClass("language-abc");
  document_.Add(fenced);
  EXPECT_EQ(Render(),
            "<pre><code>a&lt;b\nc\n</code></pre>\n"
            "<pre><code class=\"language-abc\">x &amp; y\n</code></pre>\n");

  FastStringWriter raw;
  HtmlRenderer renderer(&raw);
  renderer.EnableHtmlEscape = false;
  // Writes the first block alone instead of the document. Turning escaping off affects the content
  // only: the tags are still written, and `a<b` stays as it is.
  renderer.Write(document_[0]);
  EXPECT_EQ(raw.ToString(), "<pre><code>a<b\nc\n</code></pre>\n");
}

TEST_F(HtmlBlockRenderersTest, SpecialCodeBlocksAsDivOrOwnElement) {
  auto* codeRenderer = renderer_.ObjectRenderers().Find<CodeBlockRenderer>();
  ASSERT_NE(codeRenderer, nullptr);
  // Registered in lower case while the block below says "Mermaid", so the match must ignore case.
  // The output also loses the "language-" prefix: class "language-Mermaid" becomes "Mermaid". In
  // the content `&` and `<` are escaped, but `>` stays, which keeps the arrow readable.
  codeRenderer->DivInfos.insert("mermaid");
  codeRenderer->InfoTags.emplace("nomnoml", "figure");

  auto* mermaid = RawLeaf<FencedCodeBlock>({"a --> b & <c>"});
  mermaid->Info = "Mermaid";
  HtmlAttributesExtensions::GetAttributes(*mermaid, document_).AddClass("language-Mermaid");
  auto* nomnoml = RawLeaf<FencedCodeBlock>({"[a]"});
  nomnoml->Info = "nomnoml";
  document_.Add(mermaid);
  document_.Add(nomnoml);
  EXPECT_EQ(Render(),
            "<div class=\"Mermaid\">a --> b &amp; &lt;c>\n</div>\n"
            "<figure>[a]\n</figure>\n");

  // The mapping is taken on first use; later additions do not count.
  codeRenderer->DivInfos.insert("late");
  auto* late = RawLeaf<FencedCodeBlock>({"l"});
  late->Info = "late";
  FastStringWriter writer;
  // The same renderer must be used again, since it holds the mapping already taken. Only its
  // writer is swapped, so the result holds this one block, which is written directly and never
  // added to the document.
  renderer_.SetWriter(&writer);
  renderer_.Write(late);
  EXPECT_EQ(writer.ToString(), "<pre><code>l\n</code></pre>\n");
}

TEST_F(HtmlBlockRenderersTest, AttributesOnPre) {
  // Moves the attributes from `<code>`, where `CodeBlocks` finds them by default, to the outer
  // `<pre>`.
  renderer_.ObjectRenderers().Find<CodeBlockRenderer>()->AttributesOnPre = true;
  auto* code = RawLeaf<CodeBlock>({"c"});
  HtmlAttributesExtensions::GetAttributes(*code, document_).Id = "i";
  document_.Add(code);
  EXPECT_EQ(Render(), "<pre id=\"i\"><code>c\n</code></pre>\n");
}

TEST_F(HtmlBlockRenderersTest, HtmlBlocksAreWrittenRawWhateverTheSwitches) {
  document_.Add(RawLeaf<HtmlBlock>({"<div>", "a & b", "</div>"}));
  // Both switches are off, yet the tags survive and `&` is not escaped: the lines of such a block
  // are source text to pass through, not markup that the renderer makes.
  renderer_.EnableHtmlForBlock = false;
  renderer_.EnableHtmlEscape = false;
  EXPECT_EQ(Render(), "<div>\na & b\n</div>\n");
}

}  // namespace
}  // namespace ZarodorTests
