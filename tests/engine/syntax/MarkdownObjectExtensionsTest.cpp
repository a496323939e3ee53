/*
 * Checks the walks that list the nodes below a block or inline, untyped or filtered by type. A
 * fixture builds one small tree and keeps a pointer to each node, so the tests compare node
 * identities and their order rather than text. Other tests change the tree in the middle of a
 * walk, or walk trees 10,000 levels deep. The container at the head of a paragraph's inline tree
 * is not reported by these walks, which matters for each expected list and count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/syntax/ListBlock.h"
#include "engine/syntax/ListItemBlock.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/MarkdownObjectExtensions.h"
#include "engine/syntax/ParagraphBlock.h"
#include "engine/syntax/QuoteBlock.h"
#include "engine/syntax/inlines/ContainerInline.h"
#include "engine/syntax/inlines/EmphasisInline.h"
#include "engine/syntax/inlines/LiteralInline.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;
using namespace Zarodor::Syntax;

using Inlines::ContainerInline;
using Inlines::EmphasisInline;
using Inlines::LiteralInline;

// Stores each node as a base pointer, so that walks with different element types can be compared
// with the same kind of expected list.
template <class Range>
std::vector<MarkdownObject*> Collect(const Range& range) {
  std::vector<MarkdownObject*> nodes;
  for (auto* node : range) nodes.push_back(node);
  return nodes;
}

// document
//   paragraph "plain *emphasised*"
//   quote
//     list
//       item
//         paragraph "nested"
//   paragraph (no inline tree)
class TraversalTest : public ::testing::Test {
 protected:
  TraversalTest() {
    first = document.New<ParagraphBlock>();
    root = document.New<ContainerInline>();
    first->SetInline(root);
    plain = document.New<LiteralInline>("plain ");
    emphasis = document.New<EmphasisInline>();
    inner = document.New<LiteralInline>("emphasised");
    // AppendChild returns the container it was called on, so both calls add to root and the two
    // become siblings.
    root->AppendChild(plain).AppendChild(emphasis);
    emphasis->AppendChild(inner);
    document.Add(first);

    quote = document.New<QuoteBlock>();
    list = document.New<ListBlock>();
    item = document.New<ListItemBlock>();
    nested = document.New<ParagraphBlock>();
    nestedRoot = document.New<ContainerInline>();
    nestedText = document.New<LiteralInline>("nested");
    nestedRoot->AppendChild(nestedText);
    nested->SetInline(nestedRoot);
    document.Add(quote);
    quote->Add(list);
    list->Add(item);
    item->Add(nested);

    last = document.New<ParagraphBlock>();
    document.Add(last);
  }

  MarkdownDocument document;
  ParagraphBlock* first;
  ContainerInline* root;
  LiteralInline* plain;
  EmphasisInline* emphasis;
  LiteralInline* inner;
  QuoteBlock* quote;
  ListBlock* list;
  ListItemBlock* item;
  ParagraphBlock* nested;
  ContainerInline* nestedRoot;
  LiteralInline* nestedText;
  ParagraphBlock* last;
};

TEST_F(TraversalTest, UntypedWalkIsPreOrderWithLeavesBeforeTheirInlines) {
  // root and nestedRoot are missing on purpose: the walk goes from a paragraph straight to the
  // children of its inline root. The inlines of first come before quote, so a leaf's inline tree
  // is finished before the next block.
  const std::vector<MarkdownObject*> expected = {first, plain, emphasis, inner,      quote,
                                                 list,  item,  nested,   nestedText, last};
  EXPECT_EQ(Collect(MarkdownObjectExtensions::Descendants(document)), expected);
  // Typed with MarkdownObject: the same walk.
  EXPECT_EQ(Collect(MarkdownObjectExtensions::Descendants<MarkdownObject>(document)), expected);
  // A range can be walked again, afresh.
  auto range = MarkdownObjectExtensions::Descendants(document);
  // Both calls use the same range object, so a walk that used up its range would leave the second
  // list empty.
  EXPECT_EQ(Collect(range), Collect(range));
}

TEST_F(TraversalTest, TypedWalks) {
  // last has no inline tree and is still listed, since a block walk does not depend on inlines.
  EXPECT_EQ(Collect(MarkdownObjectExtensions::Descendants<ParagraphBlock>(document)),
            (std::vector<MarkdownObject*>{first, nested, last}));
  // Block itself goes through the untyped walk and yields every block, never an inline.
  EXPECT_EQ(Collect(MarkdownObjectExtensions::Descendants<Block>(document)),
            (std::vector<MarkdownObject*>{first, quote, list, item, nested, last}));
  // Starting from a block, an inline type is searched for in each paragraph's inline tree: two
  // literals come from first and one from nested.
  EXPECT_EQ(Collect(MarkdownObjectExtensions::Descendants<LiteralInline>(document)),
            (std::vector<MarkdownObject*>{plain, inner, nestedText}));
  // Starting from an inline keeps the walk inside that inline tree, so nestedText is left out.
  EXPECT_EQ(Collect(MarkdownObjectExtensions::Descendants<LiteralInline>(*root)),
            (std::vector<MarkdownObject*>{plain, inner}));
  // Filtering by the inline base class shows the pre-order: emphasis comes before inner, the
  // literal it contains.
  EXPECT_EQ(Collect(root->FindDescendants<Inlines::Inline>()),
            (std::vector<MarkdownObject*>{plain, emphasis, inner}));
  // The filter matches derived classes, so list and item both count as containers. quote is the
  // start and nested is a leaf, so neither appears.
  EXPECT_EQ(Collect(MarkdownObjectExtensions::Descendants<ContainerBlock>(*quote)),
            (std::vector<MarkdownObject*>{list, item}));
}

TEST_F(TraversalTest, WalksThatYieldNothing) {
  auto* empty = document.New<ContainerInline>();
  EXPECT_TRUE(MarkdownObjectExtensions::Descendants<LiteralInline>(*empty).empty());
  // first does hold two literals, but a walk started at a leaf block yields nothing, even when an
  // inline type is asked for.
  EXPECT_TRUE(MarkdownObjectExtensions::Descendants<LiteralInline>(*first).empty());
  EXPECT_TRUE(MarkdownObjectExtensions::Descendants(*first).empty());  // not even its inlines
  // Blocks are never found below an inline, and the literal on the next line has no children to
  // walk.
  EXPECT_TRUE(MarkdownObjectExtensions::Descendants<ParagraphBlock>(*root).empty());
  EXPECT_TRUE(MarkdownObjectExtensions::Descendants<LiteralInline>(*plain).empty());
  auto* emptyQuote = document.New<QuoteBlock>();
  EXPECT_TRUE(MarkdownObjectExtensions::Descendants<MarkdownObject>(*emptyQuote).empty());
  // The root is never its own descendant.
  for (auto* node : MarkdownObjectExtensions::Descendants(*quote)) EXPECT_NE(node, quote);
}

TEST_F(TraversalTest, ChildrenAddedToTheCurrentNodeAreVisited) {
  std::vector<MarkdownObject*> seen;
  auto* added = document.New<ParagraphBlock>();
  for (auto* node : MarkdownObjectExtensions::Descendants<Block>(document)) {
    seen.push_back(node);
    // item is reported before its children are looked up, so the new paragraph is found after
    // nested, as the second child of item.
    if (node == item) item->Add(added);
  }
  EXPECT_EQ(seen, (std::vector<MarkdownObject*>{first, quote, list, item, nested, added, last}));
}

// The walk takes each next sibling as it reports a node, so the reported inline may leave the
// tree; a block added to a container the walk is still in is visited in its place.
TEST_F(TraversalTest, AReportedInlineMayBeReplacedAndLaterBlocksAddedAreVisited) {
  auto* replacement = document.New<LiteralInline>("replacement");
  auto* added = document.New<ParagraphBlock>();
  std::vector<MarkdownObject*> seen;
  for (auto* node : MarkdownObjectExtensions::Descendants(document)) {
    seen.push_back(node);
    // The walk has already taken emphasis as the next node, so replacement, now in the place of
    // plain, is not reported.
    if (node == plain) plain->ReplaceBy(replacement);
    // The walk is inside item at this point and still has to come back to list, where it finds the
    // new block as the sibling after item. nestedText comes first because the inlines of nested
    // are finished before that.
    if (node == nested) list->Add(added);
  }
  EXPECT_EQ(seen, (std::vector<MarkdownObject*>{first, plain, emphasis, inner, quote, list, item,
                                                nested, nestedText, added, last}));
}

TEST(TraversalDepthTest, DeepTreesAreWalkedWithoutRecursion) {
  MarkdownDocument document;
  ContainerBlock* container = &document;
  for (int i = 0; i < 10000; ++i) {
    auto* quote = document.New<QuoteBlock>();
    container->Add(quote);
    container = quote;
  }
  auto* root = document.New<ContainerInline>();
  ContainerInline* inlineContainer = root;
  for (int i = 0; i < 10000; ++i) {
    auto* emphasis = document.New<EmphasisInline>();
    inlineContainer->AppendChild(emphasis);
    inlineContainer = emphasis;
  }
  auto* paragraph = document.New<ParagraphBlock>();
  // The inline chain hangs below the deepest quote, so a single walk has to go down and come back
  // up through both depths.
  paragraph->SetInline(root);
  container->Add(paragraph);

  int count = 0;
  for (auto* node : MarkdownObjectExtensions::Descendants(document)) {
    (void)node;
    ++count;
  }
  // 10,000 quotes, one paragraph and 10,000 emphases make 20,001; the inline root is not counted.
  EXPECT_EQ(count, 10000 + 1 + 10000);
  int emphases = 0;
  for (auto* node : root->FindDescendants<EmphasisInline>()) {
    (void)node;
    ++emphases;
  }
  EXPECT_EQ(emphases, 10000);
}

}  // namespace
}  // namespace ZarodorTests
