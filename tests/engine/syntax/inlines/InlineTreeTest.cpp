/*
 * Exercises the linked tree of inline nodes: attaching, detaching, replacing and moving them, then
 * the literal text of delimiters and the type tag of each node kind. Tests build small trees from
 * nodes created through the fixture's document, apply an operation, and mostly compare the
 * resulting child lists with ChildrenOf, which also cross-checks the sibling and parent links. The
 * rule behind many cases is that a node must be detached before it is attached again, and that a
 * refused call changes nothing. The two parser objects are shared by the tests and serve only to
 * construct delimiters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/helpers/Exceptions.h"
#include "engine/parsers/InlineParser.h"
#include "engine/parsers/inlines/EmphasisInlineParser.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/inlines/AutolinkInline.h"
#include "engine/syntax/inlines/CodeInline.h"
#include "engine/syntax/inlines/ContainerInline.h"
#include "engine/syntax/inlines/EmphasisDelimiterInline.h"
#include "engine/syntax/inlines/EmphasisInline.h"
#include "engine/syntax/inlines/HtmlEntityInline.h"
#include "engine/syntax/inlines/HtmlInline.h"
#include "engine/syntax/inlines/LineBreakInline.h"
#include "engine/syntax/inlines/LinkDelimiterInline.h"
#include "engine/syntax/inlines/LinkInline.h"
#include "engine/syntax/inlines/LiteralInline.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;
using namespace Zarodor::Syntax;
using namespace Zarodor::Syntax::Inlines;

using Helpers::ArgumentException;
using Helpers::ArgumentNullException;

// Delimiters only keep a pointer to the parser that made them.
class NoParser final : public Parsers::InlineParser {
 public:
  // Required by the base class; the tests here build nodes directly and run no parsing through it.
  bool Match(Parsers::InlineProcessor&, Helpers::StringSlice&) override { return false; }
};
// Lives at namespace scope, so it outlives the delimiters of each test that hold its address.
NoParser testParser;
// Emphasis runs look their descriptor up in the parser that made them.
Parsers::Inlines::EmphasisInlineParser emphasisParser;

// The children of a container, read forwards and checked backwards.
std::vector<Inline*> ChildrenOf(const ContainerInline& container) {
  // The forward list follows the container's own iteration; the backward one starts at LastChild
  // and follows PreviousSibling, so a link mended in one direction only makes them differ.
  std::vector<Inline*> forward;
  for (Inline* child : container) forward.push_back(child);
  std::vector<Inline*> backward;
  for (Inline* child = container.LastChild(); child != nullptr; child = child->PreviousSibling()) {
    // Inserting at the front turns the backward walk into forward order, so the two lists can be
    // compared directly.
    backward.insert(backward.begin(), child);
  }
  EXPECT_EQ(forward, backward);
  // A moved child that still names its former container is caught here, even when the sibling
  // links are right.
  for (Inline* child : forward) EXPECT_EQ(child->Parent(), &container);
  // An empty container must report null as its first child, not a leftover pointer.
  EXPECT_EQ(container.FirstChild(), forward.empty() ? nullptr : forward.front());
  return forward;
}

// Each test gets a fresh fixture, and with it a new document, so no tree carries over from one
// test to the next.
class InlineTreeTest : public ::testing::Test {
 protected:
  // The new literal is free: it has no parent until a test attaches it.
  LiteralInline* Literal(std::string_view text) { return document.New<LiteralInline>(text); }

  // Source of nearly all nodes in the tests, which never delete what New returns.
  MarkdownDocument document;
};

TEST_F(InlineTreeTest, AppendInsertAndRemoveKeepFirstAndLast) {
  auto* root = document.New<ContainerInline>();
  auto* a = Literal("a");
  auto* b = Literal("b");
  root->AppendChild(a);
  EXPECT_EQ(root->FirstChild(), a);
  EXPECT_EQ(root->LastChild(), a);
  root->AppendChild(b);
  EXPECT_EQ(root->FirstChild(), a);
  EXPECT_EQ(root->LastChild(), b);

  auto* first = Literal("0");
  // Inserting before the first child must also move the container's FirstChild, which ChildrenOf
  // checks.
  a->InsertBefore(first);
  // The parentheses around the vector are needed: without them the macro would take the commas
  // inside the braces as argument separators.
  EXPECT_EQ(ChildrenOf(*root), (std::vector<Inline*>{first, a, b}));
  EXPECT_EQ(a->PreviousSibling(), first);
  EXPECT_EQ(first->PreviousSibling(), nullptr);

  auto* middle = Literal("m");
  a->InsertAfter(middle);
  EXPECT_EQ(ChildrenOf(*root), (std::vector<Inline*>{first, a, middle, b}));

  // Removal is tried at each position: first from 0, a, m, b, then b at the end, then m, which is
  // last by then, and finally a as the only child.
  first->Remove();
  // A removed node must drop its own links too, or it would count as attached and could not be
  // inserted again.
  EXPECT_EQ(first->Parent(), nullptr);
  EXPECT_EQ(first->NextSibling(), nullptr);
  b->Remove();
  middle->Remove();
  EXPECT_EQ(ChildrenOf(*root), (std::vector<Inline*>{a}));
  EXPECT_EQ(root->LastChild(), a);
  a->Remove();
  EXPECT_EQ(root->FirstChild(), nullptr);
  EXPECT_EQ(root->LastChild(), nullptr);
}

TEST_F(InlineTreeTest, AttachedInlinesAreRefused) {
  auto* root = document.New<ContainerInline>();
  auto* other = document.New<ContainerInline>();
  auto* a = Literal("a");
  auto* b = Literal("b");
  root->AppendChild(a);
  other->AppendChild(b);
  // Each action is stored unrun, so the loop can call it inside the try block and compare the
  // message that belongs to it.
  struct Case {
    std::function<void()> action;
    std::string message;
  };
  const Case cases[] = {
      {[&] { root->AppendChild(b); }, "Inline has already a parent (Parameter 'child')"},
      {[&] { a->InsertAfter(b); }, "Inline has already a parent (Parameter 'next')"},
      {[&] { a->InsertBefore(b); }, "Inline has already a parent (Parameter 'previous')"},
  };
  for (const Case& c : cases) {
    try {
      c.action();
      // Reached only when the call did not throw; the expected message tells which case failed.
      ADD_FAILURE() << c.message;
    } catch (const ArgumentException& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
  // Null gives the more specific exception type, for the insertions as well as for ReplaceBy.
  EXPECT_THROW(root->AppendChild(nullptr), ArgumentNullException);
  EXPECT_THROW(a->InsertAfter(nullptr), ArgumentNullException);
  EXPECT_THROW(a->ReplaceBy(nullptr), ArgumentNullException);
  // After all the refused calls, a and b are still the only children of their own containers.
  EXPECT_EQ(ChildrenOf(*root), (std::vector<Inline*>{a}));
  EXPECT_EQ(ChildrenOf(*other), (std::vector<Inline*>{b}));
}

TEST_F(InlineTreeTest, ReplaceByLiteralMovesChildrenAfterIt) {
  auto* root = document.New<ContainerInline>();
  auto* before = Literal("before");
  auto* delimiter = document.New<EmphasisDelimiterInline>(&emphasisParser);
  auto* after = Literal("after");
  auto* x = Literal("x");
  auto* y = Literal("y");
  // AppendChild returns the container it was called on, not the child, so the chained calls all
  // append to root.
  root->AppendChild(before).AppendChild(delimiter).AppendChild(after);
  delimiter->AppendChild(x).AppendChild(y);

  auto* literal = Literal("*");
  // The return value is the last child moved, not the replacement. A literal cannot hold children,
  // so before, delimiter[x, y], after becomes before, literal, x, y, after.
  EXPECT_EQ(delimiter->ReplaceBy(literal), y);
  EXPECT_EQ(ChildrenOf(*root), (std::vector<Inline*>{before, literal, x, y, after}));
  EXPECT_EQ(delimiter->Parent(), nullptr);
  EXPECT_EQ(delimiter->FirstChild(), nullptr);
}

TEST_F(InlineTreeTest, ReplaceByOpenContainerTakesTheChildren) {
  auto* root = document.New<ContainerInline>();
  auto* opener = document.New<LinkDelimiterInline>(&testParser);
  auto* x = Literal("x");
  auto* y = Literal("y");
  root->AppendChild(opener);
  opener->AppendChild(x).AppendChild(y);

  auto* link = document.New<LinkInline>();
  // The result is again the last moved child, although y now sits inside link rather than beside
  // it.
  EXPECT_EQ(opener->ReplaceBy(link), y);
  EXPECT_EQ(ChildrenOf(*root), (std::vector<Inline*>{link}));
  EXPECT_EQ(ChildrenOf(*link), (std::vector<Inline*>{x, y}));

  // A closed container takes none: they follow it.
  auto* second = document.New<LinkDelimiterInline>(&testParser);
  auto* z = Literal("z");
  root->AppendChild(second);
  second->AppendChild(z);
  auto* closed = document.New<EmphasisInline>();
  // Being closed is what makes the difference: link above was never closed and took the children,
  // while this one stays empty and z becomes its next sibling.
  closed->MarkClosed();
  EXPECT_EQ(second->ReplaceBy(closed), z);
  EXPECT_EQ(ChildrenOf(*root), (std::vector<Inline*>{link, closed, z}));
  EXPECT_EQ(closed->FirstChild(), nullptr);
}

TEST_F(InlineTreeTest, ReplaceByOfAFreeInlineLeavesTheReplacementFree) {
  auto* free = Literal("a");
  auto* replacement = Literal("b");
  // With no children to move, ReplaceBy returns the replacement itself.
  EXPECT_EQ(free->ReplaceBy(replacement), replacement);
  EXPECT_EQ(replacement->Parent(), nullptr);
  EXPECT_EQ(replacement->PreviousSibling(), nullptr);
  EXPECT_EQ(replacement->NextSibling(), nullptr);

  // The only child of a container: the replacement is appended to it.
  auto* root = document.New<ContainerInline>();
  auto* only = Literal("only");
  root->AppendChild(only);
  auto* other = Literal("other");
  only->ReplaceBy(other);
  EXPECT_EQ(ChildrenOf(*root), (std::vector<Inline*>{other}));
}

TEST_F(InlineTreeTest, FailedReplaceByLeavesTheTreeAsItWas) {
  auto* root = document.New<ContainerInline>();
  auto* a = Literal("a");
  auto* delimiter = document.New<LinkDelimiterInline>(&testParser);
  auto* inner = Literal("inner");
  root->AppendChild(a).AppendChild(delimiter);
  delimiter->AppendChild(inner);

  auto* elsewhere = document.New<ContainerInline>();
  auto* attached = Literal("attached");
  elsewhere->AppendChild(attached);

  // The refusal has to come before anything is unlinked: had delimiter already been detached or
  // emptied, the checks of root and of delimiter below would fail.
  EXPECT_THROW(delimiter->ReplaceBy(attached), ArgumentException);
  EXPECT_EQ(ChildrenOf(*root), (std::vector<Inline*>{a, delimiter}));
  EXPECT_EQ(ChildrenOf(*delimiter), (std::vector<Inline*>{inner}));
  EXPECT_EQ(ChildrenOf(*elsewhere), (std::vector<Inline*>{attached}));

  // Same when the replaced inline is an only child (the replacement would be appended).
  EXPECT_THROW(inner->ReplaceBy(attached), ArgumentException);
  EXPECT_EQ(ChildrenOf(*delimiter), (std::vector<Inline*>{inner}));
}

TEST_F(InlineTreeTest, EmbraceAndMoveChildren) {
  auto* root = document.New<ContainerInline>();
  auto* a = Literal("a");
  auto* b = Literal("b");
  root->AppendChild(a).AppendChild(b);

  auto* emphasis = document.New<EmphasisInline>();
  // The children move into emphasis and emphasis takes their place, so root goes from a, b to
  // emphasis[a, b].
  root->EmbraceChildrenBy(emphasis);
  EXPECT_EQ(ChildrenOf(*root), (std::vector<Inline*>{emphasis}));
  EXPECT_EQ(ChildrenOf(*emphasis), (std::vector<Inline*>{a, b}));

  // A container may be the target of its own move: its children are lifted out to become the
  // siblings right behind it.
  emphasis->MoveChildrenAfter(emphasis);
  EXPECT_EQ(ChildrenOf(*root), (std::vector<Inline*>{emphasis, a, b}));
  EXPECT_EQ(emphasis->FirstChild(), nullptr);
  // Emphasis is already empty here, so the null check must not depend on there being children to
  // move.
  EXPECT_THROW(emphasis->MoveChildrenAfter(nullptr), ArgumentNullException);
  EXPECT_THROW(root->EmbraceChildrenBy(nullptr), ArgumentNullException);
}

TEST_F(InlineTreeTest, MovedChildrenLandInTheMiddleOrAtTheEndOrOutsideAnyTree) {
  auto* root = document.New<ContainerInline>();
  auto* before = Literal("before");
  auto* delimiter = document.New<EmphasisDelimiterInline>(&emphasisParser);
  auto* after = Literal("after");
  root->AppendChild(before).AppendChild(delimiter).AppendChild(after);
  auto* a = Literal("a");
  auto* b = Literal("b");
  auto* c = Literal("c");
  delimiter->AppendChild(a).AppendChild(b).AppendChild(c);

  // In the middle: the siblings after the target follow the moved ones.
  delimiter->MoveChildrenAfter(before);
  EXPECT_EQ(ChildrenOf(*root), (std::vector<Inline*>{before, a, b, c, delimiter, after}));
  EXPECT_EQ(delimiter->FirstChild(), nullptr);
  EXPECT_EQ(delimiter->LastChild(), nullptr);

  // At the end: the moved ones become the last children.
  a->Remove();
  b->Remove();
  delimiter->AppendChild(a).AppendChild(b);
  delimiter->MoveChildrenAfter(after);
  EXPECT_EQ(ChildrenOf(*root), (std::vector<Inline*>{before, c, delimiter, after, a, b}));
  EXPECT_EQ(root->LastChild(), b);

  // After a free inline: the moved ones are chained to it without a parent.
  auto* free = Literal("free");
  a->Remove();
  b->Remove();
  delimiter->AppendChild(a).AppendChild(b);
  delimiter->MoveChildrenAfter(free);
  // A free node has no container to pass to ChildrenOf, so the links of the chain are checked one
  // by one.
  EXPECT_EQ(free->NextSibling(), a);
  EXPECT_EQ(a->PreviousSibling(), free);
  EXPECT_EQ(a->NextSibling(), b);
  EXPECT_EQ(b->NextSibling(), nullptr);
  // The moved nodes must lose delimiter as their parent even though no new parent replaces it.
  EXPECT_EQ(a->Parent(), nullptr);
  EXPECT_EQ(b->Parent(), nullptr);
  EXPECT_EQ(delimiter->FirstChild(), nullptr);
}

TEST_F(InlineTreeTest, EmbracedChildrenFollowWhatTheContainerHeld) {
  auto* root = document.New<ContainerInline>();
  auto* a = Literal("a");
  auto* b = Literal("b");
  root->AppendChild(a).AppendChild(b);
  auto* emphasis = document.New<EmphasisInline>();
  auto* held = Literal("held");
  emphasis->AppendChild(held);

  // Children already held keep their place at the front: held, then a and b from root.
  root->EmbraceChildrenBy(emphasis);
  EXPECT_EQ(ChildrenOf(*root), (std::vector<Inline*>{emphasis}));
  EXPECT_EQ(ChildrenOf(*emphasis), (std::vector<Inline*>{held, a, b}));

  // An empty container embraces nothing and still becomes the only child.
  auto* empty = document.New<ContainerInline>();
  auto* inner = document.New<EmphasisInline>();
  empty->EmbraceChildrenBy(inner);
  EXPECT_EQ(ChildrenOf(*empty), (std::vector<Inline*>{inner}));
  EXPECT_EQ(inner->FirstChild(), nullptr);
}

TEST_F(InlineTreeTest, FailedEmbraceLeavesTheTreeAsItWas) {
  auto* root = document.New<ContainerInline>();
  auto* a = Literal("a");
  auto* b = Literal("b");
  auto* attachedContainer = document.New<EmphasisInline>();
  root->AppendChild(a).AppendChild(b);
  auto* elsewhere = document.New<ContainerInline>();
  elsewhere->AppendChild(attachedContainer);

  EXPECT_THROW(root->EmbraceChildrenBy(attachedContainer), ArgumentException);
  EXPECT_EQ(ChildrenOf(*root), (std::vector<Inline*>{a, b}));
  // The refused container must not have taken a or b before the exception was thrown.
  EXPECT_EQ(attachedContainer->FirstChild(), nullptr);

  // A container that is one of the children would end up inside itself: refused the same way.
  auto* childContainer = document.New<EmphasisInline>();
  root->AppendChild(childContainer);
  EXPECT_THROW(root->EmbraceChildrenBy(childContainer), ArgumentException);
  EXPECT_EQ(ChildrenOf(*root), (std::vector<Inline*>{a, b, childContainer}));
}

TEST_F(InlineTreeTest, FirstParentOfType) {
  auto* root = document.New<ContainerInline>();
  auto* link = document.New<LinkInline>();
  auto* emphasis = document.New<EmphasisInline>();
  auto* text = Literal("t");
  root->AppendChild(link);
  link->AppendChild(emphasis);
  emphasis->AppendChild(text);
  // The search climbs from t through emphasis to link and stops at the first match.
  EXPECT_EQ(text->FirstParentOfType<LinkInline>(), link);
  // The search starts at the node itself, so a node of the requested type is its own answer.
  EXPECT_EQ(link->FirstParentOfType<LinkInline>(), link);
  EXPECT_EQ(text->FirstParentOfType<LiteralInline>(), text);
  // Neither emphasis nor its ancestors link and root are of this type, so the climb runs out and
  // gives null.
  EXPECT_EQ(emphasis->FirstParentOfType<LinkDelimiterInline>(), nullptr);
}

TEST_F(InlineTreeTest, DelimiterLiterals) {
  EXPECT_THROW(LinkDelimiterInline(nullptr), ArgumentNullException);

  // Built on the stack: a delimiter can give its literal text without belonging to a document or a
  // tree.
  EmphasisDelimiterInline run(&emphasisParser);
  run.DelimiterChar = '*';
  run.DelimiterCount = 3;
  // The character is repeated DelimiterCount times, so '*' with 3 gives "***".
  EXPECT_EQ(run.ToLiteral(), "***");
  run.DelimiterCount = 1;
  EXPECT_EQ(run.ToLiteral(), "*");

  LinkDelimiterInline image(&testParser);
  image.IsImage = true;
  EXPECT_EQ(image.ToLiteral(), "![");
  image.IsImage = false;
  EXPECT_EQ(image.ToLiteral(), "[");
  // A new link delimiter starts active and open, without the test setting either.
  EXPECT_TRUE(image.IsActive);
  EXPECT_TRUE(image.IsContainerInline());
  EXPECT_FALSE(image.IsClosed());
}

TEST_F(InlineTreeTest, ReplaceByLiteralAndAsLiteralInline) {
  auto* root = document.New<ContainerInline>();
  auto* opener = document.New<LinkDelimiterInline>(&testParser);
  opener->IsImage = true;
  // Position values are set by hand so that the checks below can tell copied ones from defaults.
  opener->Span = SourceSpan(4, 5);
  opener->SetLine(2);
  opener->SetColumn(3);
  auto* child = Literal("alt");
  root->AppendChild(opener);
  opener->AppendChild(child);

  // As with ReplaceBy, the moved child is returned rather than the new literal, which therefore
  // has to be fetched as root's first child.
  EXPECT_EQ(opener->ReplaceByLiteral(document), child);
  auto* literal = dynamic_cast<LiteralInline*>(root->FirstChild());
  // An ASSERT, not an EXPECT, since the lines below dereference the pointer.
  ASSERT_NE(literal, nullptr);
  EXPECT_EQ(literal->ToString(), "![");
  EXPECT_EQ(literal->Span, SourceSpan(4, 5));
  EXPECT_EQ(literal->Line(), 2);
  EXPECT_EQ(literal->Column(), 3);
  EXPECT_TRUE(literal->IsClosed());
  EXPECT_EQ(literal->NextSibling(), child);

  const std::string text = "a**b";
  auto* run = document.New<EmphasisDelimiterInline>(&emphasisParser);
  // Both bounds are inclusive: 1 to 2 in "a**b" selects "**".
  run->Content = Helpers::StringSlice(text, 1, 2);
  run->Span = SourceSpan(1, 2);
  // The character and count of the run are not set here, so the text "**" can only come from its
  // Content. Unlike ReplaceByLiteral, this puts nothing into a tree, and the literal comes back
  // free.
  LiteralInline* asLiteral = run->AsLiteralInline(document);
  EXPECT_EQ(asLiteral->ToString(), "**");
  EXPECT_EQ(asLiteral->Span, SourceSpan(1, 2));
  EXPECT_TRUE(asLiteral->IsClosed());
  EXPECT_EQ(asLiteral->Parent(), nullptr);
}

TEST_F(InlineTreeTest, KindsAndTags) {
  struct Case {
    Inline* inl;
    // Delimiters are expected to be containers too, since they hold the inlines that follow them
    // until they are replaced.
    bool container;
    NodeType type;
  };
  const Case cases[] = {
      {document.New<ContainerInline>(), true, NodeType::ContainerInline},
      {Literal("x"), false, NodeType::LiteralInline},
      {document.New<AutolinkInline>("http://a"), false, NodeType::AutolinkInline},
      {document.New<CodeInline>(), false, NodeType::CodeInline},
      {document.New<HtmlEntityInline>(), false, NodeType::HtmlEntityInline},
      {document.New<HtmlInline>("<b>"), false, NodeType::HtmlInline},
      {document.New<LineBreakInline>(), false, NodeType::LineBreakInline},
      {document.New<EmphasisInline>(), true, NodeType::EmphasisInline},
      {document.New<LinkInline>(), true, NodeType::LinkInline},
      {document.New<LinkDelimiterInline>(&testParser), true, NodeType::LinkDelimiterInline},
      {document.New<EmphasisDelimiterInline>(&emphasisParser), true,
       NodeType::EmphasisDelimiterInline},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.inl->IsInline());
    EXPECT_EQ(c.inl->IsContainerInline(), c.container);
    // Containers of inlines must not pass for block containers, so this holds for the rows marked
    // true as well.
    EXPECT_FALSE(c.inl->IsContainerBlock());
    EXPECT_EQ(c.inl->GetNodeType(), c.type);
  }
  EXPECT_EQ(Literal("")->Content.Length(), 0);
  // End is the index of the last character, not one past it: "abc" has length 3 and End 2.
  EXPECT_EQ(Literal("abc")->Content.End, 2);
}

}  // namespace
}  // namespace ZarodorTests
