/*
 * Checks the rules of the block tree: how containers link and unlink children, how leaf blocks
 * collect lines and own an inline root, and what the state common to blocks keeps. Most blocks
 * come from the arena of a MarkdownDocument local to the test, so they stay readable after they
 * leave a container. Adding a child sets its parent and raises span ends up the tree, while
 * removing or clearing resets the parent, which must be null before the block can go into another
 * container. Errors are checked by type and, where the wording matters, by their full message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/helpers/Exceptions.h"
#include "engine/helpers/ThrowHelper.h"
#include "engine/syntax/BlankLineBlock.h"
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

namespace ZarodorTests {
namespace {

using namespace Zarodor;
using namespace Zarodor::Syntax;

using Helpers::ArgumentException;
using Helpers::ArgumentNullException;
using Helpers::ArgumentOutOfRangeException;
using Helpers::IndexOutOfRangeException;
using Helpers::StringSlice;

// Compared as a whole with the thrown text, so both must stay identical letter for letter.
constexpr std::string_view kBlockAttached =
    "Cannot add this block as it as already attached to another container (block.Parent != null)";

// Runs the action and returns the message of the E it throws. An exception that is not an E passes
// through and fails the test. Without an exception the test is marked as failed and the empty
// result also breaks the caller's comparison; ADD_FAILURE is used because the fatal assertions
// need a function that returns void.
template <class E, class F>
std::string MessageOf(F&& action) {
  try {
    action();
  } catch (const E& error) {
    return error.what();
  }
  ADD_FAILURE() << "no exception";
  return {};
}

TEST(ContainerBlockTest, BlockBelongsToOneContainerAtATime) {
  MarkdownDocument document;
  auto* first = document.New<QuoteBlock>();
  auto* second = document.New<QuoteBlock>();
  auto* paragraph = document.New<ParagraphBlock>();

  first->Add(paragraph);
  EXPECT_EQ(paragraph->Parent(), first);
  EXPECT_EQ(MessageOf<ArgumentException>([&] { second->Add(paragraph); }), kBlockAttached);
  EXPECT_EQ(MessageOf<ArgumentException>([&] { second->Insert(0, paragraph); }), kBlockAttached);

  // Removal resets the parent, and that is what lets the second container accept the same
  // paragraph below.
  first->RemoveAt(0);
  EXPECT_EQ(paragraph->Parent(), nullptr);
  EXPECT_EQ(first->Count(), 0);
  second->Add(paragraph);
  EXPECT_EQ(paragraph->Parent(), second);
}

TEST(ContainerBlockTest, IndexChecks) {
  MarkdownDocument document;
  auto* quote = document.New<QuoteBlock>();
  auto* a = document.New<ParagraphBlock>();
  auto* b = document.New<ParagraphBlock>();
  auto* c = document.New<ParagraphBlock>();
  quote->Add(a);
  // Insert accepts an index equal to the count, here 1, as the place after the last child.
  quote->Insert(quote->Count(), b);  // appends
  EXPECT_EQ((*quote)[1], b);
  // The count is now 2, so 3 is the first index that leaves a gap.
  EXPECT_EQ(MessageOf<ArgumentOutOfRangeException>([&] { quote->Insert(quote->Count() + 1, c); }),
            "Specified argument was out of the range of valid values. (Parameter 'index')");
  // A refused insert must leave the block detached, or no container would take it afterwards.
  EXPECT_EQ(c->Parent(), nullptr);
  EXPECT_THROW(quote->RemoveAt(-1), ArgumentOutOfRangeException);
  EXPECT_THROW(quote->RemoveAt(2), ArgumentOutOfRangeException);
  // Reading by index reports a bad index with another exception type than Insert and RemoveAt do;
  // callers that catch one will not see the other unless they share a base.
  EXPECT_THROW((void)(*quote)[2], IndexOutOfRangeException);
  EXPECT_THROW((void)(*quote)[-1], IndexOutOfRangeException);
  EXPECT_EQ(MessageOf<ArgumentNullException>([&] { quote->Add(nullptr); }),
            "Value cannot be null. (Parameter 'item')");
  EXPECT_THROW(quote->IndexOf(nullptr), ArgumentNullException);
  // A block that is not a child is an ordinary answer, -1 or false, whereas null is an error.
  EXPECT_EQ(quote->IndexOf(c), -1);
  EXPECT_FALSE(quote->Remove(c));
}

TEST(ContainerBlockTest, SetReplacesAndChecksTheNewChild) {
  MarkdownDocument document;
  auto* quote = document.New<QuoteBlock>();
  auto* a = document.New<ParagraphBlock>();
  auto* b = document.New<ParagraphBlock>();
  quote->Add(a);
  // Storing a child again at its own index fails: it already has a parent.
  EXPECT_EQ(MessageOf<ArgumentException>([&] { quote->Set(0, a); }), kBlockAttached);
  // Index 1 equals the count: unlike Insert, Set needs an existing child to replace and cannot
  // append.
  EXPECT_THROW(quote->Set(1, b), IndexOutOfRangeException);
  EXPECT_THROW(quote->Set(0, nullptr), ArgumentNullException);
  // The span is set before the call so that a raise to 50 would show up in the last check.
  b->Span = SourceSpan(0, 50);
  quote->Set(0, b);
  EXPECT_EQ((*quote)[0], b);
  EXPECT_EQ(a->Parent(), nullptr);
  EXPECT_EQ(b->Parent(), quote);
  EXPECT_EQ(quote->Span.End, -1);  // no span update
}

TEST(ContainerBlockTest, AddRaisesSpanEndsOfAllAncestorsInsertDoesNot) {
  MarkdownDocument document;
  auto* quote = document.New<QuoteBlock>();
  auto* list = document.New<ListBlock>();
  // The ancestors are linked before the paragraph is added, because the update follows parent
  // links that exist at the time of the call.
  document.Add(quote);
  quote->Add(list);
  quote->Span = SourceSpan(0, 40);

  auto* paragraph = document.New<ParagraphBlock>();
  paragraph->Span = SourceSpan(5, 30);
  // The end 30 travels up the parents: the list rises to 30, the quote keeps its larger 40, and
  // the document above it still gets 30. An ancestor that is already large enough therefore must
  // not stop the walk.
  list->Add(paragraph);
  EXPECT_EQ(list->Span.End, 30);
  EXPECT_EQ(quote->Span.End, 40);  // never lowered
  EXPECT_EQ(document.Span.End, 30);

  auto* later = document.New<ParagraphBlock>();
  later->Span = SourceSpan(31, 99);
  // The end 99 exceeds every ancestor's, yet nothing rises. Code that inserts a block has to
  // update the span itself if it needs to.
  list->Insert(0, later);
  EXPECT_EQ(list->Span.End, 30);
  EXPECT_EQ(document.Span.End, 30);
}

TEST(ContainerBlockTest, DepthLimitOfTheSpanUpdate) {
  // UpdateSpanEnd counts the block and every ancestor: 10240 pass, 10241 fail.
  MarkdownDocument document;
  // The document counts as depth 1, so the loop adds 10239 quotes and leaves the container at
  // depth 10240.
  ContainerBlock* container = &document;
  for (int depth = 2; depth <= 10240; ++depth) {
    auto* quote = document.New<QuoteBlock>();
    container->Add(quote);
    container = quote;
  }
  auto* leaf = document.New<ParagraphBlock>();
  leaf->Span = SourceSpan(0, 7);
  EXPECT_NO_THROW(container->Add(leaf));  // the update starts at the container: 10240
  // Starting at the leaf adds one more step, 10241 in all, which is over the limit.
  EXPECT_EQ(MessageOf<ArgumentException>([&] { leaf->UpdateSpanEnd(9); }),
            Helpers::ThrowHelper::DepthLimitMessage);
  // The value was 7 after the Add. The ends are raised during the climb, so a failed call leaves
  // them changed.
  EXPECT_EQ(document.Span.End, 9);  // raised before the error
}

TEST(ContainerBlockTest, EnumerationSeesChildrenAddedDuringTheWalk) {
  MarkdownDocument document;
  EXPECT_TRUE(document.begin() == document.end());
  document.Add(document.New<ParagraphBlock>());
  int visited = 0;
  // A range-for takes end() once, before the first step, so the iterators have to look at the
  // current children instead of a stored end. The first two visits each add a block, which makes
  // three visits from a single starting child.
  for (Block* block : document) {
    ++visited;
    if (visited < 3) document.Add(document.New<ParagraphBlock>());
    EXPECT_EQ(block->Parent(), &document);
  }
  EXPECT_EQ(visited, 3);
}

TEST(ContainerBlockTest, ClearCopyToAndSort) {
  MarkdownDocument document;
  std::vector<Block*> blocks;
  for (int line : {3, 1, 2}) {
    auto* paragraph = document.New<ParagraphBlock>();
    paragraph->SetLine(line);
    document.Add(paragraph);
    blocks.push_back(paragraph);
  }
  // The comparison returns a negative, zero or positive number. Subtraction is enough for these
  // small line numbers, and 3, 1, 2 becomes 1, 2, 3.
  document.Sort([](Block* a, Block* b) { return a->Line() - b->Line(); });
  // One slot more than there are children: the copy starts at index 1 and must leave slot 0 null.
  std::vector<Block*> copy(4);
  document.CopyTo(copy, 1);
  EXPECT_EQ(copy[0], nullptr);
  EXPECT_EQ(copy[1]->Line(), 1);
  EXPECT_EQ(copy[3]->Line(), 3);
  EXPECT_THROW(document.Sort(nullptr), ArgumentNullException);

  document.Clear();
  EXPECT_EQ(document.Count(), 0);
  // Clearing must reset every parent, or the blocks could not be added anywhere again. They can
  // still be read here because their storage belongs to the document.
  for (Block* block : blocks) EXPECT_EQ(block->Parent(), nullptr);
}

// The first child sits in the container itself; the second moves the list to an array, which
// comes from the arena for a container placed there and from the heap (owned) for one that is not.
TEST(ContainerBlockTest, ChildrenKeepTheirOrderFromTheFirstSlotToGrownArrays) {
  MarkdownDocument document;
  // Declared after the document, so it is destroyed first, while the paragraphs it may still refer
  // to exist.
  QuoteBlock onStack;
  for (ContainerBlock* container : {static_cast<ContainerBlock*>(document.New<QuoteBlock>()),
                                    static_cast<ContainerBlock*>(&onStack)}) {
    SCOPED_TRACE(container == &onStack ? "not in an arena" : "in an arena");
    std::vector<Block*> expected;
    EXPECT_EQ(container->LastChild(), nullptr);
    // With p0 to p8 as the paragraphs, the order grows as p0, then p1 p0, then p1 p0 p2, then p3
    // p1 p0 p2. The vector repeats each step as the model to compare with.
    for (int i = 0; i < 9; ++i) {
      Block* paragraph = document.New<ParagraphBlock>();
      // Alternately at the front and at the end, so both ways cross every growth.
      if (i % 2 == 0) {
        container->Add(paragraph);
        expected.push_back(paragraph);
      } else {
        container->Insert(0, paragraph);
        expected.insert(expected.begin(), paragraph);
      }
      ASSERT_EQ(std::vector<Block*>(container->Children().begin(), container->Children().end()),
                expected);
      EXPECT_EQ(container->LastChild(), expected.back());
    }
    // Taking from the front moves the remaining children down each time. The one left is the
    // paragraph added last, since even steps append and the final step is 8.
    while (container->Count() > 1) {
      container->RemoveAt(0);
      expected.erase(expected.begin());
    }
    EXPECT_EQ((*container)[0], expected[0]);
    EXPECT_EQ(container->IndexOf(expected[0]), 0);
    container->Clear();
    EXPECT_EQ(container->Count(), 0);
    EXPECT_EQ(expected[0]->Parent(), nullptr);
  }
}

TEST(BlockTest, FindRootMostContainerParent) {
  MarkdownDocument document;
  auto* quote = document.New<QuoteBlock>();
  auto* item = document.New<ListItemBlock>();
  auto* nested = document.New<ParagraphBlock>();
  auto* top = document.New<ParagraphBlock>();
  document.Add(quote);
  quote->Add(item);
  item->Add(nested);
  document.Add(top);
  // The climb stops one level below the document: from the paragraph through the list item to the
  // quote, which is returned instead of the document itself.
  EXPECT_EQ(nested->FindRootMostContainerParent(), quote);
  EXPECT_EQ(top->FindRootMostContainerParent(), top);
  auto* detached = document.New<ParagraphBlock>();
  // Without a parent there is nothing to climb, so the block is its own answer.
  EXPECT_EQ(detached->FindRootMostContainerParent(), detached);
}

TEST(BlockTest, KindsFlagsAndTags) {
  MarkdownDocument document;
  struct Case {
    Block* block;
    bool container;
    bool leaf;
    NodeType type;
  };
  // The checks after the loop pick cases by index (1 paragraph, 2 heading, 6 code, 7 fenced code,
  // 10 blank line), so a new case belongs at the end. The blank line is neither a container nor a
  // leaf.
  const Case cases[] = {
      {&document, true, false, NodeType::MarkdownDocument},
      {document.New<ParagraphBlock>(), false, true, NodeType::ParagraphBlock},
      {document.New<HeadingBlock>(), false, true, NodeType::HeadingBlock},
      {document.New<QuoteBlock>(), true, false, NodeType::QuoteBlock},
      {document.New<ListBlock>(), true, false, NodeType::ListBlock},
      {document.New<ListItemBlock>(), true, false, NodeType::ListItemBlock},
      {document.New<CodeBlock>(), false, true, NodeType::CodeBlock},
      {document.New<FencedCodeBlock>(), false, true, NodeType::FencedCodeBlock},
      {document.New<HtmlBlock>(), false, true, NodeType::HtmlBlock},
      {document.New<ThematicBreakBlock>(), false, true, NodeType::ThematicBreakBlock},
      {document.New<BlankLineBlock>(), false, false, NodeType::BlankLineBlock},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.block->IsContainerBlock(), c.container) << static_cast<int>(c.type);
    EXPECT_EQ(c.block->IsLeafBlock(), c.leaf) << static_cast<int>(c.type);
    EXPECT_FALSE(c.block->IsInline());
    EXPECT_EQ(c.block->GetNodeType(), c.type);
  }
  EXPECT_TRUE(cases[1].block->IsParagraphBlock());
  EXPECT_TRUE(cases[1].block->ProcessInlines);
  EXPECT_TRUE(cases[2].block->ProcessInlines);
  EXPECT_FALSE(cases[6].block->ProcessInlines);
  EXPECT_FALSE(cases[7].block->IsBreakable);
  EXPECT_TRUE(cases[6].block->IsBreakable);
  // A blank line block is closed from the moment it is made, while a paragraph starts open.
  EXPECT_FALSE(cases[10].block->IsOpen);
  EXPECT_TRUE(cases[1].block->IsOpen);

  // The kind bits survive a line number that does not fit in 30 bits.
  document.SetLine(0x7FFFFFFF);
  // Only the low 30 bits of the number are kept, so 0x7FFFFFFF loses its top set bit and reads
  // back as 0x3FFFFFFF.
  EXPECT_EQ(document.Line(), 0x3FFFFFFF);
  EXPECT_TRUE(document.IsContainerBlock());
}

TEST(BlockTest, TriviaAccessors) {
  MarkdownDocument document;
  auto* heading = document.New<HeadingBlock>();
  EXPECT_TRUE(heading->TriviaBefore().IsEmpty());
  EXPECT_TRUE(heading->TriviaAfterAtxHeaderChar().IsEmpty());
  // The two reads above returned empty slices without creating a record.
  EXPECT_EQ(heading->TryGetBlockTrivia(), nullptr);
  EXPECT_EQ(heading->TryGetDerivedTrivia<HeadingBlock::TriviaProperties>(), nullptr);

  // Index 0 is the "#", 1 and 2 are the spaces after it, 3 is the "x" and 4 is the trailing space;
  // both ends of a slice are inclusive.
  const std::string text = "#  x ";
  heading->SetTriviaAfter(StringSlice(text, 4, 4));
  EXPECT_EQ(heading->TriviaAfter().ToString(), " ");
  heading->GetOrSetDerivedTrivia<HeadingBlock::TriviaProperties>().TriviaAfterAtxHeaderChar =
      StringSlice(text, 1, 2);
  EXPECT_EQ(heading->TriviaAfterAtxHeaderChar().ToString(), "  ");
  // A record of another type is an error.
  EXPECT_THROW(heading->GetOrSetDerivedTrivia<ListItemBlock::TriviaProperties>(), std::bad_cast);
  // The Try form answers a type mismatch with null where the creating form throws, so it can be
  // used to probe for a record.
  EXPECT_EQ(heading->TryGetDerivedTrivia<ListItemBlock::TriviaProperties>(), nullptr);

  auto* quote = document.New<QuoteBlock>();
  // The accessor creates the list when needed and returns a reference to it; a copy would lose
  // this entry before the next check.
  quote->QuoteLines().emplace_back().HasQuoteChar = true;
  EXPECT_EQ(quote->QuoteLines().size(), 1u);
}

TEST(BlockTest, ProcessInlineEventsAreSubscribable) {
  MarkdownDocument document;
  auto* paragraph = document.New<ParagraphBlock>();
  EXPECT_FALSE(paragraph->ProcessInlinesBegin().HasSubscribers());
  int calls = 0;
  auto token = paragraph->ProcessInlinesBegin().Subscribe(
      [&calls](Parsers::InlineProcessor&, Inlines::Inline* inl) {
        ++calls;
        EXPECT_EQ(inl, nullptr);
      });
  EXPECT_TRUE(paragraph->ProcessInlinesBegin().HasSubscribers());
  EXPECT_FALSE(paragraph->ProcessInlinesEnd().HasSubscribers());
  EXPECT_TRUE(paragraph->ProcessInlinesBegin().Unsubscribe(token));
  // Subscribing and unsubscribing never run the handler, so the expectation inside it is not
  // reached here.
  EXPECT_EQ(calls, 0);
}

TEST(LeafBlockTest, AppendLineExpandsAPartialLeadingTab) {
  struct Case {
    int column;
    bool trackTrivia;
    std::string expected;
  };
  // Tab stops lie every four columns. From column 1 the tab reaches column 4 and becomes three
  // spaces, from column 3 it becomes one; at columns 0 and 4 it is a full tab and stays a
  // character.
  const Case cases[] = {
      {2, false, "  foo"},  // the tab spans two more columns
      {1, false, "   foo"}, {3, false, " foo"}, {4, false, "\tfoo"},  // at a tab stop the tab stays
      {0, false, "\tfoo"},  {2, true, "\tfoo"},                       // trivia keeps every tab
  };
  const std::string text = "\tfoo";
  for (const Case& c : cases) {
    // A new document and block for each case, so that the line under test is at index 0.
    MarkdownDocument document;
    auto* code = document.New<CodeBlock>();
    code->AppendLine(document, StringSlice(text, 0, 3, Helpers::NewLine::LineFeed), c.column, 7, 20,
                     c.trackTrivia);
    ASSERT_EQ(code->Lines.Count(), 1);
    const Helpers::StringLine& line = code->Lines[0];
    EXPECT_EQ(line.ToString(), c.expected) << c.column;
    // Expanding the tab changes the text alone: the column and the position stay as they were
    // passed in.
    EXPECT_EQ(line.Column, c.column);
    EXPECT_EQ(line.Line, 7);
    EXPECT_EQ(line.Position, 20);
    EXPECT_EQ(line.NewLine, Helpers::NewLine::LineFeed);
    EXPECT_EQ(line.Slice.NewLine, Helpers::NewLine::LineFeed);
    // The block takes over the line end of the line just appended.
    EXPECT_EQ(code->NewLine, Helpers::NewLine::LineFeed);
  }
}

TEST(LeafBlockTest, LineGroupIsCreatedOnTheFirstLine) {
  MarkdownDocument document;
  auto* code = document.New<CodeBlock>();
  auto* paragraph = document.New<ParagraphBlock>();
  EXPECT_EQ(code->Lines.Count(), 0);
  EXPECT_EQ(code->Lines.Capacity(), 0);
  const std::string text = "abc";
  code->AppendLine(document, StringSlice(text), 0, 0, 0, false);
  paragraph->AppendLine(document, StringSlice(text), 0, 0, 0, false);
  EXPECT_EQ(code->Lines.Capacity(), LeafBlock::FirstLinesCapacity);
  EXPECT_EQ(paragraph->Lines.Capacity(), LeafBlock::FirstInlineLinesCapacity);  // inlines parsed
  EXPECT_EQ(paragraph->LastLine(), 0);
  // Together with the first line this makes one line more than the first capacity, just enough to
  // force a single doubling. The index of the last line then equals that capacity.
  for (int line = 1; line <= LeafBlock::FirstInlineLinesCapacity; ++line) {
    paragraph->AppendLine(document, StringSlice(text), 0, line, 0, false);
  }
  EXPECT_EQ(paragraph->Lines.Capacity(), 2 * LeafBlock::FirstInlineLinesCapacity);
  EXPECT_EQ(paragraph->LastLine(), LeafBlock::FirstInlineLinesCapacity);
}

TEST(LeafBlockTest, InlineRootBelongsToOneLeaf) {
  MarkdownDocument document;
  auto* first = document.New<ParagraphBlock>();
  auto* second = document.New<ParagraphBlock>();
  auto* root = document.New<Inlines::ContainerInline>();
  first->SetInline(root);
  EXPECT_EQ(root->ParentBlock(), first);
  EXPECT_EQ(MessageOf<ArgumentException>([&] { second->SetInline(root); }),
            "Cannot add this inline as it as already attached to another container "
            "(inline.ParentBlock != null)");

  // A child of another inline has a Parent but no ParentBlock, so it is refused by a separate
  // check with its own message.
  auto* holder = document.New<Inlines::ContainerInline>();
  auto* child = document.New<Inlines::ContainerInline>();
  holder->AppendChild(child);
  EXPECT_EQ(MessageOf<ArgumentException>([&] { second->SetInline(child); }),
            "Cannot add this inline as it as already attached to another container "
            "(inline.Parent != null)");

  // Setting null is how a leaf lets go of its root: both directions of the link are reset, and
  // only then can the second paragraph take it.
  first->SetInline(nullptr);
  EXPECT_EQ(root->ParentBlock(), nullptr);
  EXPECT_EQ(first->Inline(), nullptr);
  second->SetInline(root);
  EXPECT_EQ(second->Inline(), root);
}

}  // namespace
}  // namespace ZarodorTests
