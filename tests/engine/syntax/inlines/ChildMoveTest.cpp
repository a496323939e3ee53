/*
 * Checks that moving children between container inlines gives the same tree whether a whole chain
 * is moved at once or each child passes through the insert and remove hooks. Each operation runs
 * twice, once with core containers and once with a subclass that overrides the hooks, and the two
 * results are compared as text. Producing that text also verifies the parent and sibling links, so
 * a broken link fails even where both texts agree. Most tests are repeated for several child
 * counts. All nodes belong to the fixture's document.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "engine/parsers/inlines/EmphasisInlineParser.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/inlines/ContainerInline.h"
#include "engine/syntax/inlines/EmphasisDelimiterInline.h"
#include "engine/syntax/inlines/EmphasisInline.h"
#include "engine/syntax/inlines/LiteralInline.h"

namespace ZarodorTests {
namespace {

using Zarodor::Syntax::MarkdownDocument;
using Zarodor::Syntax::Inlines::ContainerInline;
using Zarodor::Syntax::Inlines::EmphasisDelimiterInline;
using Zarodor::Syntax::Inlines::EmphasisInline;
using Zarodor::Syntax::Inlines::Inline;
using Zarodor::Syntax::Inlines::LiteralInline;

// Emphasis runs look their descriptor up in the parser that made them.
Zarodor::Parsers::Inlines::EmphasisInlineParser emphasisParser;

// A family's container: its hooks are its own, so children move through them one by one.
class HookedContainer final : public ContainerInline {
 public:
  // The base version still runs after the counting, so the override observes a move without
  // changing what it does.
  void OnChildInsert(Inline* child) override {
    ++Inserts;
    ContainerInline::OnChildInsert(child);
  }
  void OnChildRemove(Inline* child) override {
    ++Removes;
    ContainerInline::OnChildRemove(child);
  }
  int Inserts = 0;
  int Removes = 0;
};

// Core containers move whole chains at once; hooked ones take the general path. Both must build
// the same tree.
enum class Kind { Core, Hooked };

// The tree as text: literals by their text, containers as "(...)"; every link is checked on the
// way (parent, both sibling directions, first and last).
std::string Describe(const Inline& node) {
  // A node that is not a container is taken to be a literal, so these tests must not put other
  // childless inlines into a tree.
  if (!node.IsContainerInline())
    return std::string(static_cast<const LiteralInline&>(node).Content.AsSpan());
  const auto& container = static_cast<const ContainerInline&>(node);
  std::string text = "(";
  const Inline* previous = nullptr;
  for (const Inline* child = container.FirstChild(); child != nullptr;
       child = child->NextSibling()) {
    EXPECT_EQ(child->Parent(), &container);
    // Comparing with the child visited just before tests the backward link against the forward
    // one.
    EXPECT_EQ(child->PreviousSibling(), previous);
    if (previous != nullptr) text += ' ';
    text += Describe(*child);
    previous = child;
  }
  // For an empty container previous is still null, so LastChild has to be null as well.
  EXPECT_EQ(container.LastChild(), previous);
  return text + ")";
}

class ChildMoveFixture : public ::testing::Test {
 protected:
  // The core kind uses an emphasis delimiter as its container, and the hooked kind uses the
  // counting subclass.
  ContainerInline* Container(Kind kind) {
    if (kind == Kind::Hooked) return document.New<HookedContainer>();
    return document.New<EmphasisDelimiterInline>(&emphasisParser);
  }
  ContainerInline* Root(Kind kind) {
    return kind == Kind::Hooked ? document.New<HookedContainer>() : document.New<ContainerInline>();
  }
  LiteralInline* Literal(std::string_view text) { return document.New<LiteralInline>(text); }
  // `count` literals "s0".."s<count-1>" in a new container.
  ContainerInline* Source(Kind kind, int count) {
    ContainerInline* source = Container(kind);
    for (int k = 0; k < count; ++k) {
      // The text is copied into the document because the joined string is a temporary that ends
      // with this statement.
      source->AppendChild(Literal(document.CopyString("s" + std::to_string(k))));
    }
    return source;
  }

  MarkdownDocument document;
};

class ChildMoveTest : public ChildMoveFixture, public ::testing::WithParamInterface<int> {};

// Runs `operation` on core and on hooked containers and compares the trees it leaves.
void ExpectSameTree(const std::function<std::string(Kind)>& operation) {
  // Only the shapes are compared, so it does not matter that the two runs use different container
  // classes.
  EXPECT_EQ(operation(Kind::Core), operation(Kind::Hooked));
}

TEST_P(ChildMoveTest, MoveChildrenAfterAnAnchorInTheMiddleOrAtTheEnd) {
  const int count = GetParam();
  for (int anchorAt = 0; anchorAt < 3; ++anchorAt) {
    ExpectSameTree([&](Kind kind) {
      ContainerInline* root = Root(kind);
      Inline* anchor = nullptr;
      for (int k = 0; k < 3; ++k) {
        Inline* literal = Literal(document.CopyString("r" + std::to_string(k)));
        root->AppendChild(literal);
        if (k == anchorAt) anchor = literal;
      }
      ContainerInline* source = Source(kind, count);
      // The source is itself a child of root, after the three literals, so the move takes place
      // between two levels of one tree.
      root->AppendChild(source);
      // With the anchor at r0 and three children the result is "(r0 s0 s1 s2 r1 r2 ())". With the
      // anchor at r2 they land just before their old container.
      source->MoveChildrenAfter(anchor);
      // The emptied container stays in the tree but must not keep pointers to the children that
      // left.
      EXPECT_EQ(source->FirstChild(), nullptr);
      EXPECT_EQ(source->LastChild(), nullptr);
      return Describe(*root);
    });
  }
}

TEST_P(ChildMoveTest, MoveChildrenAfterTheContainerItself) {
  ExpectSameTree([&](Kind kind) {
    ContainerInline* root = Root(kind);
    root->AppendChild(Literal("before"));
    ContainerInline* source = Source(kind, GetParam());
    root->AppendChild(source);
    // The container is its own anchor, so its children become its next siblings: three of them
    // give "(before () s0 s1 s2)".
    source->MoveChildrenAfter(source);
    return Describe(*root);
  });
}

TEST_P(ChildMoveTest, MoveChildrenAfterAFreeAnchorLeavesThemFree) {
  ExpectSameTree([&](Kind kind) {
    Inline* anchor = Literal("free");
    ContainerInline* source = Source(kind, GetParam());
    // The anchor has no parent, so the children get none either and form a plain sibling chain
    // behind it.
    source->MoveChildrenAfter(anchor);
    std::string text;
    for (Inline* node = anchor; node != nullptr; node = node->NextSibling()) {
      EXPECT_EQ(node->Parent(), nullptr);
      // Describe needs a container to start from, so the links of this free chain are checked by
      // hand.
      if (node->NextSibling() != nullptr) {
        EXPECT_EQ(node->NextSibling()->PreviousSibling(), node);
      }
      text += static_cast<LiteralInline*>(node)->Content.AsSpan();
      text += ' ';
    }
    return text;
  });
}

TEST_P(ChildMoveTest, MoveChildrenIntoAnEmptyOrFilledTarget) {
  // An empty target has no last child to link to, while a filled one must keep its own children in
  // front.
  for (int held = 0; held < 3; ++held) {
    ExpectSameTree([&](Kind kind) {
      ContainerInline* root = Root(kind);
      ContainerInline* target = Container(kind);
      root->AppendChild(target);
      for (int k = 0; k < held; ++k) {
        target->AppendChild(Literal(document.CopyString("t" + std::to_string(k))));
      }
      ContainerInline* source = Source(kind, GetParam());
      root->AppendChild(source);
      Inline* last = source->MoveChildrenInto(target);
      // The result is the last child moved, or null when there was none, even if the target
      // already held children. It must also be the target's new last child.
      EXPECT_EQ(last, GetParam() == 0 ? nullptr : target->LastChild());
      return Describe(*root);
    });
  }
}

TEST_P(ChildMoveTest, EmbraceChildrenBy) {
  ExpectSameTree([&](Kind kind) {
    ContainerInline* root = Root(kind);
    ContainerInline* source = Source(kind, GetParam());
    root->AppendChild(source);
    root->AppendChild(Literal("after"));
    ContainerInline* emphasis =
        kind == Kind::Hooked ? Container(kind) : document.New<EmphasisInline>();
    // The children go one level down: source keeps emphasis as its child, so three children give
    // "(((s0 s1 s2)) after)".
    source->EmbraceChildrenBy(emphasis);
    return Describe(*root);
  });
}

TEST_P(ChildMoveTest, ReplaceByAnOpenContainerOrALiteral) {
  // A container can take the children inside itself; a literal cannot, so they need another place
  // in the tree.
  for (const bool byContainer : {true, false}) {
    ExpectSameTree([&](Kind kind) {
      ContainerInline* root = Root(kind);
      root->AppendChild(Literal("before"));
      ContainerInline* source = Source(kind, GetParam());
      root->AppendChild(source);
      root->AppendChild(Literal("after"));
      // The cast gives both branches a common type, since one makes a container and the other a
      // literal.
      Inline* replacement = byContainer ? static_cast<Inline*>(Container(kind)) : Literal("lit");
      Inline* last = source->ReplaceBy(replacement, /*moveChildren=*/true);
      const std::string tree = Describe(*root);
      // The returned inline is added to the text, so both kinds must agree on it as well as on the
      // tree.
      return tree + " last:" + Describe(*last);
    });
  }
}

TEST_P(ChildMoveTest, AppendChildInPlaceLinksLikeAppendChild) {
  ExpectSameTree([&](Kind kind) {
    ContainerInline* root = Root(kind);
    ContainerInline* source = Source(kind, GetParam());
    // The source already has its children when it is linked into root, and gets one more on the
    // next line while it is attached. With one child the tree ends as "((s0 in) after)".
    root->AppendChildInPlace(source);
    source->AppendChildInPlace(Literal("in"));
    root->AppendChildInPlace(Literal("after"));
    return Describe(*root);
  });
}

// The one-step pairing against its five steps (which hooked containers take).
TEST_P(ChildMoveTest, ReplaceByHoldingChildrenBeforeMatchesItsSteps) {
  // Between them the loops cover an opener with nothing to wrap, and one with or without a sibling
  // after it that must be linked again.
  for (int held = 0; held < 3; ++held) {
    for (const bool followed : {false, true}) {
      ExpectSameTree([&](Kind kind) {
        ContainerInline* root = Root(kind);
        root->AppendChild(Literal("before"));
        ContainerInline* opener = Container(kind);
        root->AppendChild(opener);
        if (followed) root->AppendChild(Literal("next"));
        for (int k = 0; k < held; ++k) {
          opener->AppendChild(Literal(document.CopyString("h" + std::to_string(k))));
        }
        ContainerInline* closer = Source(kind, GetParam());
        // The closer goes in as the opener's last child, after the held literals, so those are the
        // children before it.
        opener->AppendChild(closer);
        ContainerInline* replacement =
            kind == Kind::Hooked ? Container(kind) : document.New<EmphasisInline>();
        // On success the opener and closer are gone, the replacement holds the literals, and the
        // closer's children follow it. Two held, one child and a next sibling give "(before (h0
        // h1) s0 next)".
        if (!opener->TryReplaceByHoldingChildrenBefore(closer, replacement)) {
          // Only hooked containers may be refused; a refusal for core ones would mean that the
          // one-step path was not tested.
          EXPECT_EQ(kind, Kind::Hooked);
          opener->EmbraceChildrenBy(replacement);
          // The closer's children must leave before the replacement does. Both are put directly
          // behind the opener, so the later move ends up in front.
          closer->MoveChildrenAfter(opener);
          closer->Remove();
          opener->MoveChildrenAfter(opener);
          opener->Remove();
        }
        // Both paths must leave the two containers fully detached, with no link back into the
        // tree.
        for (const ContainerInline* gone : {opener, closer}) {
          EXPECT_EQ(gone->Parent(), nullptr);
          EXPECT_EQ(gone->PreviousSibling(), nullptr);
          EXPECT_EQ(gone->NextSibling(), nullptr);
          EXPECT_EQ(gone->FirstChild(), nullptr);
          EXPECT_EQ(gone->LastChild(), nullptr);
        }
        return Describe(*root);
      });
    }
  }
}

TEST_F(ChildMoveFixture, HookedContainersSeeEveryChildMove) {
  auto* root = document.New<HookedContainer>();
  auto* source = document.New<HookedContainer>();
  root->AppendChild(Literal("a"));
  root->AppendChild(source);
  for (const char* text : {"x", "y", "z"}) source->AppendChild(Literal(text));
  // root has already counted the literal and the source, so only the difference belongs to the
  // move.
  const int insertsBefore = root->Inserts;
  source->MoveChildrenAfter(source);
  // Each child leaves through the hook of the old parent and arrives through that of the new one,
  // three times each.
  EXPECT_EQ(source->Removes, 3);
  EXPECT_EQ(root->Inserts - insertsBefore, 3);
  EXPECT_EQ(Describe(*root), "(a () x y z)");
}

// No child, one child that is both first and last, and three, where one has siblings on both
// sides.
INSTANTIATE_TEST_SUITE_P(ChildCounts, ChildMoveTest, ::testing::Values(0, 1, 3));

}  // namespace
}  // namespace ZarodorTests
