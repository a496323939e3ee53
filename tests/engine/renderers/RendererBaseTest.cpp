/*
 * Exercises the renderer base through a minimal text renderer: how a node finds its object
 * renderer, what happens when none accepts it, and how children, events, indents and line ends are
 * written. LabelRenderer is the probe; it writes a fixed text, counts how often it is asked to
 * accept a node and records the container flags it sees. The fixture ties one writer to one
 * renderer, and the tests typically register labels, build a small tree from the document, write
 * it and compare the collected text. Depth and error cases are checked through the renderer's
 * counter and the exceptions thrown.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/helpers/Exceptions.h"
#include "engine/helpers/FastStringWriter.h"
#include "engine/helpers/ThrowHelper.h"
#include "engine/renderers/MarkdownObjectRenderer.h"
#include "engine/renderers/RendererBase.h"
#include "engine/renderers/TextRendererBase.h"
#include "engine/syntax/CodeBlock.h"
#include "engine/syntax/FencedCodeBlock.h"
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

using Helpers::FastStringWriter;
using Syntax::MarkdownDocument;

class TestRenderer final : public TextRendererBase<TestRenderer> {
 public:
  explicit TestRenderer(Helpers::TextWriter* writer) : TextRendererBase<TestRenderer>(writer) {}
};

// Writes a fixed text and counts how often it was asked whether it accepts a type.
template <class TObject>
class LabelRenderer : public MarkdownObjectRenderer<TestRenderer, TObject> {
 public:
  explicit LabelRenderer(std::string label) : label_(std::move(label)) {}

  bool Accept(RendererBase& renderer, const Syntax::MarkdownObject& node) const override {
    ++AcceptCalls;
    return MarkdownObjectRenderer<TestRenderer, TObject>::Accept(renderer, node);
  }
  void Write(TestRenderer& renderer, TObject&) override {
    renderer.Write(label_);
    // Copied during the write, because the flags change from child to child; first is
    // IsFirstInContainer, second IsLastInContainer.
    Flags.push_back({renderer.IsFirstInContainer, renderer.IsLastInContainer});
  }

  mutable int AcceptCalls = 0;
  std::vector<std::pair<bool, bool>> Flags;

 private:
  std::string label_;
};

class RendererBaseTest : public ::testing::Test {
 protected:
  std::string Output() const { return writer_.ToString(); }

  // Must stay above renderer_, whose initializer takes this address: members are built in
  // declaration order and destroyed in reverse.
  FastStringWriter writer_;
  TestRenderer renderer_{&writer_};
  MarkdownDocument document_;
};

TEST_F(RendererBaseTest, WithoutRendererContainersWriteChildrenAndLeavesNothing) {
  // The renderer's list takes ownership; the returned plain pointer is kept to read the counters
  // later.
  auto* paragraphRenderer =
      renderer_.ObjectRenderers().Add(std::make_unique<LabelRenderer<Syntax::ParagraphBlock>>("P"));
  auto* literalRenderer = renderer_.ObjectRenderers().Add(
      std::make_unique<LabelRenderer<Syntax::Inlines::LiteralInline>>("L"));

  auto* quote = document_.New<Syntax::QuoteBlock>();
  quote->Add(document_.New<Syntax::ParagraphBlock>());
  // Nobody accepts the break and it has no children to fall back on, so it adds nothing to the
  // output.
  quote->Add(document_.New<Syntax::ThematicBreakBlock>());
  quote->Add(document_.New<Syntax::ParagraphBlock>());
  auto* root = document_.New<Syntax::Inlines::ContainerInline>();
  root->AppendChild(document_.New<Syntax::Inlines::LiteralInline>(std::string_view("x")));

  renderer_.Write(quote);
  renderer_.Write(root);
  renderer_.Write(quote);
  EXPECT_EQ(Output(), "PPLPP");

  // Each of the five node types was offered once, misses (quote, break, container inline)
  // included: writing the quote a second time asked nobody.
  EXPECT_EQ(paragraphRenderer->AcceptCalls, 5);
  EXPECT_EQ(literalRenderer->AcceptCalls, 4);  // the paragraph renderer took its own type
  EXPECT_EQ(renderer_.GetRendererInstance(*quote), nullptr);
}

TEST_F(RendererBaseTest, EarlierRendererWinsAlsoForSubclasses) {
  renderer_.ObjectRenderers().Add(std::make_unique<LabelRenderer<Syntax::CodeBlock>>("code"));
  renderer_.ObjectRenderers().Add(
      std::make_unique<LabelRenderer<Syntax::FencedCodeBlock>>("fenced"));
  // The code renderer also accepts the derived fenced block and was added first, so the closer
  // match never gets its turn.
  renderer_.Write(document_.New<Syntax::FencedCodeBlock>());
  EXPECT_EQ(Output(), "code");

  // An extension puts its renderer in front of the core one to take the subclass.
  FastStringWriter otherWriter;
  TestRenderer other(&otherWriter);
  other.ObjectRenderers().Add(std::make_unique<LabelRenderer<Syntax::CodeBlock>>("code"));
  other.ObjectRenderers().InsertBefore<LabelRenderer<Syntax::CodeBlock>>(
      std::make_unique<LabelRenderer<Syntax::FencedCodeBlock>>("fenced"));
  other.Write(document_.New<Syntax::FencedCodeBlock>());
  // The fenced renderer refuses a plain code block, which then goes on to the code renderer behind
  // it.
  other.Write(document_.New<Syntax::CodeBlock>());
  EXPECT_EQ(otherWriter.ToString(), "fencedcode");
}

TEST_F(RendererBaseTest, TryWritersRunBeforeTheRenderersOwnOutput) {
  auto* renderer = renderer_.ObjectRenderers().Add(
      std::make_unique<LabelRenderer<Syntax::ParagraphBlock>>("own"));
  auto* taken = document_.New<Syntax::ParagraphBlock>();
  renderer->TryWriters().push_back([](TestRenderer&, Syntax::ParagraphBlock&) { return false; });
  renderer->TryWriters().push_back([taken](TestRenderer& r, Syntax::ParagraphBlock& paragraph) {
    // Compares addresses, so just the one paragraph is taken; the other is refused by both
    // functions and gets the renderer's own text.
    if (&paragraph != taken) return false;
    r.Write("try");
    return true;
  });

  renderer_.Write(taken);
  renderer_.Write(document_.New<Syntax::ParagraphBlock>());
  EXPECT_EQ(Output(), "tryown");
}

TEST_F(RendererBaseTest, ContainerFlagsDuringAndAfterChildren) {
  auto* renderer =
      renderer_.ObjectRenderers().Add(std::make_unique<LabelRenderer<Syntax::ParagraphBlock>>(""));
  auto* single = document_.New<Syntax::QuoteBlock>();
  single->Add(document_.New<Syntax::ParagraphBlock>());
  auto* triple = document_.New<Syntax::QuoteBlock>();
  for (int i = 0; i < 3; ++i) triple->Add(document_.New<Syntax::ParagraphBlock>());

  renderer_.IsFirstInContainer = false;
  renderer_.IsLastInContainer = true;
  renderer_.WriteChildren(single);
  renderer_.WriteChildren(triple);

  // The only child of the first quote is both first and last; the three of the second are first,
  // middle and last in turn.
  const std::vector<std::pair<bool, bool>> expected = {
      {true, true}, {true, false}, {false, false}, {false, true}};
  EXPECT_EQ(renderer->Flags, expected);
  EXPECT_FALSE(renderer_.IsFirstInContainer);
  EXPECT_TRUE(renderer_.IsLastInContainer);
  EXPECT_EQ(renderer_.ChildrenDepth, 0);
}

// A chain of `levels` nested quotes; writing the outermost's children nests `levels` calls.
Syntax::QuoteBlock* NestedQuotes(MarkdownDocument& document, int levels) {
  auto* outer = document.New<Syntax::QuoteBlock>();
  Syntax::QuoteBlock* current = outer;
  // Starts at 1 because outer is already one level: levels 3 adds two inner quotes, levels 1 adds
  // none.
  for (int i = 1; i < levels; ++i) {
    auto* inner = document.New<Syntax::QuoteBlock>();
    current->Add(inner);
    current = inner;
  }
  return outer;
}

// Many distinct node types, each with its own renderer, so the per-type cache has to grow.
template <int N>
class NumberedBlock final : public Syntax::ParagraphBlock {};

// Both folds use the comma operator and so run left to right. For the numbers 0, 1, 2 they
// register the labels "0,", "1,", "2," and then append one block of each type, so the quote
// renders as "0,1,2,".
template <int... N>
void AddNumbered(TestRenderer& renderer, MarkdownDocument& document, Syntax::QuoteBlock& quote,
                 std::integer_sequence<int, N...>) {
  (renderer.ObjectRenderers().Add(
       std::make_unique<LabelRenderer<NumberedBlock<N>>>(std::to_string(N) + ",")),
   ...);
  (quote.Add(document.New<NumberedBlock<N>>()), ...);
}

TEST_F(RendererBaseTest, ManyNodeTypesKeepTheirOwnRenderers) {
  auto* quote = document_.New<Syntax::QuoteBlock>();
  AddNumbered(renderer_, document_, *quote, std::make_integer_sequence<int, 150>());
  std::string expected;
  for (int i = 0; i < 150; ++i) expected += std::to_string(i) + ",";
  renderer_.Write(quote);
  // By now every numbered type has been looked up once; a mixed-up cache entry would put a wrong
  // number into the second half.
  renderer_.Write(quote);
  EXPECT_EQ(Output(), expected + expected);
}

TEST_F(RendererBaseTest, DepthLimitAllows129NestedChildWrites) {
  // No renderer is registered, so each quote falls back to writing its children, and 129 nested
  // quotes give 129 nested calls; one more must throw.
  EXPECT_NO_THROW(renderer_.WriteChildren(NestedQuotes(document_, 129)));
  EXPECT_EQ(renderer_.ChildrenDepth, 0);

  try {
    renderer_.WriteChildren(NestedQuotes(document_, 130));
    FAIL() << "no depth error";
  } catch (const Helpers::ArgumentException& error) {
    EXPECT_EQ(std::string(error.what()), Helpers::ThrowHelper::DepthLimitMessage);
  }
  // The counter stays raised until the renderer is reset.
  EXPECT_GT(renderer_.ChildrenDepth, 0);
  renderer_.Reset();
  EXPECT_EQ(renderer_.ChildrenDepth, 0);
}

TEST_F(RendererBaseTest, BeforeAndAfterEventsSurroundEachNode) {
  renderer_.ObjectRenderers().Add(std::make_unique<LabelRenderer<Syntax::ParagraphBlock>>("P"));
  renderer_.BeforeObjectWrite.push_back(
      [](RendererBase& r, Syntax::MarkdownObject&) { static_cast<TestRenderer&>(r).Write('['); });
  renderer_.AfterObjectWrite.push_back(
      [](RendererBase& r, Syntax::MarkdownObject&) { static_cast<TestRenderer&>(r).Write(']'); });
  auto* quote = document_.New<Syntax::QuoteBlock>();
  quote->Add(document_.New<Syntax::ParagraphBlock>());
  renderer_.Write(quote);
  // A null node is skipped before the events too; the two bracket pairs belong to the quote, which
  // has no renderer, and the paragraph inside it.
  renderer_.Write(static_cast<Syntax::MarkdownObject*>(nullptr));
  EXPECT_EQ(Output(), "[[P]]");
}

TEST_F(RendererBaseTest, ObjectRendererInTheWrongKindOfRendererIsAnInvalidCast) {
  class OtherRenderer final : public TextRendererBase<OtherRenderer> {
   public:
    explicit OtherRenderer(Helpers::TextWriter* writer) : TextRendererBase<OtherRenderer>(writer) {}
  };
  FastStringWriter writer;
  OtherRenderer other(&writer);
  other.ObjectRenderers().Add(std::make_unique<LabelRenderer<Syntax::ParagraphBlock>>("P"));
  // Adding the mismatched renderer goes through; the error comes when a LabelRenderer made for
  // TestRenderer meets an OtherRenderer during the write.
  EXPECT_THROW(other.Write(document_.New<Syntax::ParagraphBlock>()), std::bad_cast);
}

TEST_F(RendererBaseTest, EnsureLineWritesOneLineEndAndNothingAtTheStart) {
  renderer_.EnsureLine();
  EXPECT_EQ(Output(), "");
  // The second EnsureLine and the last one find the position already at a line start, so they add
  // nothing.
  renderer_.Write("a").EnsureLine().EnsureLine().Write("b").WriteLine().EnsureLine();
  EXPECT_EQ(Output(), "a\nb\n");
}

TEST_F(RendererBaseTest, IndentsAreWrittenAtLineStarts) {
  // A list gives one indent to each line in turn and runs out, so c gets none, while the single
  // string below repeats on every line.
  renderer_.PushIndent(std::vector<std::string>{"1>", "2>"});
  renderer_.WriteLine("a").WriteLine("b").WriteLine("c");
  renderer_.PopIndent();
  renderer_.PushIndent(std::string("| "));
  renderer_.Write("d").WriteLine().Write(Helpers::StringSlice::Empty).Write("e");
  EXPECT_EQ(Output(), "1>a\n2>b\nc\n| d\n| e");

  renderer_.PopIndent();
  try {
    // The list was popped earlier and the string just now, so no indent is left here.
    renderer_.PopIndent();
    FAIL() << "no error";
  } catch (const Helpers::InvalidOperationException& error) {
    EXPECT_EQ(std::string(error.what()), "No indent to pop");
  }
}

TEST_F(RendererBaseTest, WriterIsRequiredAndGetsLineFeedEndings) {
  FastStringWriter other;
  other.SetNewLine(std::string_view("\r\n"));
  // SetWriter changes the writer it is given: the "\r\n" set above is overwritten with a line
  // feed.
  renderer_.SetWriter(&other);
  EXPECT_EQ(other.NewLine(), "\n");
  renderer_.WriteLine("x");
  EXPECT_EQ(other.ToString(), "x\n");
  try {
    renderer_.SetWriter(nullptr);
    FAIL() << "no error";
  } catch (const Helpers::ArgumentNullException& error) {
    EXPECT_EQ(error.ParamName(), "value");
  }
}

}  // namespace
}  // namespace ZarodorTests
