/*
 * Checks which write function runs when an HtmlRenderer hands a node to an object renderer. The
 * tests render one small paragraph tree and compare the whole HTML string, so a wrong choice shows
 * up as different text where the literals stand. Two local renderers supply the variants: one
 * derives from the core literal renderer and overrides its output, the other implements the
 * renderer interface directly. The later tests replace, insert or extend object renderers on their
 * own HtmlRenderer, which writes into the fixture's writer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/helpers/FastStringWriter.h"
#include "engine/renderers/HtmlRenderer.h"
#include "engine/renderers/html/ParagraphRenderer.h"
#include "engine/renderers/html/inlines/EmphasisInlineRenderer.h"
#include "engine/renderers/html/inlines/LiteralInlineRenderer.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/ParagraphBlock.h"
#include "engine/syntax/inlines/ContainerInline.h"
#include "engine/syntax/inlines/EmphasisInline.h"
#include "engine/syntax/inlines/LiteralInline.h"

namespace ZarodorTests {
namespace {

using Zarodor::Helpers::FastStringWriter;
using Zarodor::Renderers::HtmlRenderer;
using Zarodor::Renderers::IMarkdownObjectRenderer;
using Zarodor::Renderers::Html::ParagraphRenderer;
using Zarodor::Renderers::Html::Inlines::EmphasisInlineRenderer;
using Zarodor::Renderers::Html::Inlines::LiteralInlineRenderer;
using Zarodor::Syntax::MarkdownDocument;
using Zarodor::Syntax::ParagraphBlock;
using Zarodor::Syntax::Inlines::ContainerInline;
using Zarodor::Syntax::Inlines::EmphasisInline;
using Zarodor::Syntax::Inlines::LiteralInline;

// A class built on a core object renderer that writes its own output: the dispatch must not
// take the core class's direct write for it.
class BracketLiteralRenderer : public LiteralInlineRenderer {
 public:
  void Write(HtmlRenderer& renderer, LiteralInline& literal) override {
    renderer.Write('[').Write(literal.Content).Write(']');
  }
};

// An object renderer that keeps the default write function.
class StarLiteralRenderer : public IMarkdownObjectRenderer {
 public:
  bool Accept(Zarodor::Renderers::RendererBase&,
              const Zarodor::Syntax::MarkdownObject& node) const override {
    // IsInline() has to hold before the cast: a block is not an Inline, and reading it as one
    // would be undefined behaviour.
    return node.IsInline() &&
           static_cast<const Zarodor::Syntax::Inlines::Inline&>(node).GetNodeType() ==
               Zarodor::Syntax::NodeType::LiteralInline;
  }
  void Write(Zarodor::Renderers::RendererBase& renderer,
             Zarodor::Syntax::MarkdownObject&) override {
    // The cast is unchecked, so this renderer may only be added to an HtmlRenderer.
    static_cast<HtmlRenderer&>(renderer).Write('*');
  }
};

class ObjectRendererDispatchTest : public ::testing::Test {
 protected:
  // A paragraph "a<em>b</em>c" (the emphasis holds one literal).
  ParagraphBlock& NewParagraph() {
    auto* paragraph = document_.New<ParagraphBlock>();
    auto* root = document_.New<ContainerInline>();
    root->AppendChild(document_.New<LiteralInline>(std::string_view("a")));
    auto* emphasis = document_.New<EmphasisInline>();
    // One '*' on each side is what the expected strings show as em tags.
    emphasis->DelimiterChar = '*';
    emphasis->DelimiterCount = 1;
    emphasis->AppendChild(document_.New<LiteralInline>(std::string_view("b")));
    root->AppendChild(emphasis);
    root->AppendChild(document_.New<LiteralInline>(std::string_view("c")));
    paragraph->SetInline(root);
    return *paragraph;
  }

  std::string Render(HtmlRenderer& renderer, ParagraphBlock& paragraph) {
    // Without the reset a second render in the same test would be compared with the first one's
    // text still in front of it.
    writer_.Reset();
    renderer.Write(paragraph);
    return std::string(writer_.View());
  }

  MarkdownDocument document_;
  FastStringWriter writer_;
};

TEST_F(ObjectRendererDispatchTest, CoreRenderersWriteThroughTheirDirectFunction) {
  HtmlRenderer renderer(&writer_);
  EXPECT_EQ(Render(renderer, NewParagraph()), "<p>a<em>b</em>c</p>\n");
  auto* literal = renderer.ObjectRenderers().FindExact<LiteralInlineRenderer>();
  ASSERT_NE(literal, nullptr);
  // If both reported the same function, dispatch would run the core write for the derived class
  // and the brackets would be lost.
  EXPECT_NE(literal->GetWriteFunction(), BracketLiteralRenderer().GetWriteFunction());
}

TEST_F(ObjectRendererDispatchTest, ClassBuiltOnACoreRendererKeepsItsOwnWrite) {
  HtmlRenderer renderer(&writer_);
  ASSERT_TRUE(renderer.ObjectRenderers().Replace<LiteralInlineRenderer>(
      std::make_unique<BracketLiteralRenderer>()));
  EXPECT_EQ(Render(renderer, NewParagraph()), "<p>[a]<em>[b]</em>[c]</p>\n");
}

TEST_F(ObjectRendererDispatchTest, RendererWithTheDefaultFunctionIsCalledThroughWrite) {
  HtmlRenderer renderer(&writer_);
  // The star renderer has to stand in front of the core literal renderer, which accepts the same
  // nodes and would otherwise take them first.
  renderer.ObjectRenderers().InsertBefore<LiteralInlineRenderer>(
      std::make_unique<StarLiteralRenderer>());
  EXPECT_EQ(Render(renderer, NewParagraph()), "<p>*<em>*</em>*</p>\n");
}

TEST_F(ObjectRendererDispatchTest, TryWritersAddedAfterTheFirstWriteStillRun) {
  HtmlRenderer renderer(&writer_);
  ParagraphBlock& paragraph = NewParagraph();
  EXPECT_EQ(Render(renderer, paragraph), "<p>a<em>b</em>c</p>\n");

  renderer.ObjectRenderers().Find<EmphasisInlineRenderer>()->TryWriters().push_back(
      [](HtmlRenderer& r, EmphasisInline&) {
        r.Write("(E)");
        // Returning true ends the work on the emphasis, so its inner b is never written.
        return true;
      });
  renderer.ObjectRenderers().Find<LiteralInlineRenderer>()->TryWriters().push_back(
      [](HtmlRenderer& r, LiteralInline& literal) {
        // Refusing leaves a to the core output, while c comes out as C.
        if (literal.Content.AsSpan() != "c") return false;
        r.Write("C");
        return true;
      });
  // Always refuses, so the paragraph still gets its own p tags.
  renderer.ObjectRenderers().Find<ParagraphRenderer>()->TryWriters().push_back(
      [](HtmlRenderer&, ParagraphBlock&) { return false; });
  EXPECT_EQ(Render(renderer, paragraph), "<p>a(E)C</p>\n");
}

}  // namespace
}  // namespace ZarodorTests
