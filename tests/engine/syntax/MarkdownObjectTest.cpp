/*
 * Checks the base state that each syntax node carries: its span, its line and column with the kind
 * and closed flags kept beside them, and the data attached to it. Attached values are found by the
 * address of a key, and the store that holds them does not exist until something is written. A
 * node can also own one trivia record, which is kept apart from those values. The tests use a bare
 * node class and read the store directly, so they also fix its growth and the order of its
 * entries.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "engine/helpers/Exceptions.h"
#include "engine/syntax/MarkdownObject.h"
#include "engine/syntax/SourceSpan.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;
using namespace Zarodor::Syntax;

// A node of a chosen kind, as the block and inline base classes make them.
class TestNode : public MarkdownObject {
 public:
  TestNode() = default;
  explicit TestNode(std::uint32_t kind) : MarkdownObject(kind) {}
};

// Same layout as ValueB but a different type, so the typed reads below can only tell them apart by
// type.
struct ValueA {
  int n = 0;
};
struct ValueB {
  int n = 0;
};

TEST(SourceSpanTest, EmptyAndLength) {
  // Both ends of a span are inclusive, so an empty one ends just before it starts. The length is
  // end minus start plus one: -1 - 0 + 1 = 0.
  EXPECT_EQ(SourceSpan(), SourceSpan(0, -1));
  EXPECT_TRUE(SourceSpan::Empty().IsEmpty());
  EXPECT_EQ(SourceSpan().Length(), 0);
  EXPECT_FALSE(SourceSpan(3, 3).IsEmpty());
  EXPECT_EQ(SourceSpan(3, 3).Length(), 1);
  // 9 - 2 + 1 = 8, since both end positions belong to the span.
  EXPECT_EQ(SourceSpan(2, 9).Length(), 8);
  // A span is empty wherever its end lies one before its start, not only at position 0.
  EXPECT_TRUE(SourceSpan(5, 4).IsEmpty());
}

TEST(MarkdownObjectTest, FreshNode) {
  TestNode node;
  EXPECT_EQ(node.Span, SourceSpan(0, -1));
  EXPECT_EQ(node.Line(), 0);
  EXPECT_EQ(node.Column(), 0);
  EXPECT_EQ(node.Store(), nullptr);
  ValueA a;
  EXPECT_EQ(node.GetData<ValueA>(&a), nullptr);
  // With no store there is nothing to remove, so the answer is false.
  EXPECT_FALSE(node.RemoveData(&a));
  EXPECT_EQ(node.Store(), nullptr);  // reads create nothing
  EXPECT_FALSE(node.IsInline());
  EXPECT_FALSE(node.IsContainerBlock());
  EXPECT_FALSE(node.IsClosed());
}

TEST(MarkdownObjectTest, KindBitsSurviveLineAndColumnWrites) {
  struct Case {
    std::uint32_t kind;
    bool containerBlock, isInline, containerInline;
  };
  const Case cases[] = {
      {MarkdownObject::KindBlock, false, false, false},
      {MarkdownObject::KindContainerBlock, true, false, false},
      {MarkdownObject::KindInline, false, true, false},
      {MarkdownObject::KindContainerInline, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    TestNode node(c.kind);
    node.SetLine(0x7FFFFFFF);
    // A line keeps its low 30 bits: 0x7FFFFFFF loses bit 30 and becomes 0x3FFFFFFF. The write of
    // -1 below has all its bits set and is cut to the same value.
    EXPECT_EQ(node.Line(), 0x3FFFFFFF);
    node.SetLine(-1);
    EXPECT_EQ(node.Line(), 0x3FFFFFFF);
    node.SetLine(12);
    // A smaller value must fully replace the earlier one, leaving none of its bits behind.
    EXPECT_EQ(node.Line(), 12);
    node.SetColumn(0x7FFFFFFF);
    EXPECT_EQ(node.Column(), 0x3FFFFFFF);
    // The oversized writes above would show up here if they had spilled into the kind bits.
    EXPECT_EQ(node.KindBits(), c.kind);
    EXPECT_EQ(node.IsContainerBlock(), c.containerBlock);
    EXPECT_EQ(node.IsInline(), c.isInline);
    EXPECT_EQ(node.IsContainerInline(), c.containerInline);
    // The column write had bit 30 set, and that must not turn on the closed flag.
    EXPECT_FALSE(node.IsClosed());
  }
}

TEST(MarkdownObjectTest, ClosedFlagIsKeptByColumnWrites) {
  TestNode node(MarkdownObject::KindContainerInline);
  node.SetColumn(5);
  node.MarkClosed();
  EXPECT_TRUE(node.IsClosed());
  EXPECT_EQ(node.Column(), 5);
  // Writing the column after closing must replace 5 with 9 and leave the flag alone.
  node.SetColumn(9);
  EXPECT_TRUE(node.IsClosed());
  EXPECT_EQ(node.Column(), 9);
  EXPECT_EQ(node.Line(), 0);
  EXPECT_TRUE(node.IsContainerInline());
}

TEST(MarkdownObjectTest, SetDataReplacesAndGrowsTwoSlotsAtATime) {
  TestNode node;
  // Only the addresses of these keys matter; their equal contents play no part in a lookup.
  static const char k1 = 0, k2 = 0, k3 = 0, k4 = 0, k5 = 0;
  ValueA first{1}, second{2};
  node.SetData(&k1, &first);
  ASSERT_NE(node.Store(), nullptr);
  EXPECT_EQ(node.Store()->EntryCapacity(), 2);
  // Writing to a key that is already present replaces its value in place, so the count stays at 1.
  node.SetData(&k1, &second);
  EXPECT_EQ(node.Store()->EntryCount(), 1);
  EXPECT_EQ(node.GetData<ValueA>(&k1), &second);

  ValueA values[4];
  node.SetData(&k2, &values[0]);
  EXPECT_EQ(node.Store()->EntryCapacity(), 2);
  node.SetData(&k3, &values[1]);
  // The third key does not fit in two slots, so the capacity goes from 2 to 4; the fifth takes it
  // from 4 to 6.
  EXPECT_EQ(node.Store()->EntryCapacity(), 4);
  node.SetData(&k4, &values[2]);
  node.SetData(&k5, &values[3]);
  EXPECT_EQ(node.Store()->EntryCapacity(), 6);
  EXPECT_EQ(node.Store()->EntryCount(), 5);
  // Read again after two growths: the earlier entries must have been carried over.
  EXPECT_EQ(node.GetData<ValueA>(&k1), &second);
  EXPECT_EQ(node.GetData<ValueA>(&k5), &values[3]);
}

TEST(MarkdownObjectTest, RemoveKeepsOrderAndNeverShrinks) {
  TestNode node;
  static const char k1 = 0, k2 = 0, k3 = 0;
  ValueA a{1}, b{2}, c{3};
  node.SetData(&k1, &a);
  node.SetData(&k2, &b);
  node.SetData(&k3, &c);
  EXPECT_TRUE(node.RemoveData(&k1));
  // The second removal finds no entry and reports that with false.
  EXPECT_FALSE(node.RemoveData(&k1));
  const auto* store = node.Store();
  ASSERT_EQ(store->EntryCount(), 2);
  // Three entries had grown the store to four slots, and removing one does not give any back.
  EXPECT_EQ(store->EntryCapacity(), 4);
  // The later entries move down by one, so k2 takes slot 0 and k3 takes slot 1.
  EXPECT_EQ(store->Entries()[0].Key, &k2);
  EXPECT_EQ(store->Entries()[1].Key, &k3);
  EXPECT_EQ(store->Entries()[2].Key, nullptr);  // the freed slot is cleared
  EXPECT_EQ(store->Entries()[2].Value, nullptr);
  EXPECT_EQ(node.GetData<ValueA>(&k1), nullptr);
  EXPECT_EQ(node.GetData<ValueA>(&k2), &b);
  EXPECT_EQ(node.GetData<ValueA>(&k3), &c);
}

TEST(MarkdownObjectTest, KeysAreIdentities) {
  // Same text, different objects: two keys.
  static const std::string autoIdentifier1 = "AutoIdentifier";
  // A second object, not a reference to the first, so its address differs although the text is
  // equal.
  static const std::string autoIdentifier2 = "AutoIdentifier";
  TestNode node;
  ValueA a, b;
  node.SetData(&autoIdentifier1, &a);
  node.SetData(&autoIdentifier2, &b);
  EXPECT_EQ(node.Store()->EntryCount(), 2);
  EXPECT_EQ(node.GetData<ValueA>(&autoIdentifier1), &a);
  EXPECT_EQ(node.GetData<ValueA>(&autoIdentifier2), &b);

  // Type keys: one identity per type, stable across calls.
  EXPECT_EQ(TypeKey<ValueA>(), TypeKey<ValueA>());
  // ValueA and ValueB look alike inside, yet each type needs a key of its own.
  EXPECT_NE(TypeKey<ValueA>(), TypeKey<ValueB>());
  node.SetData(TypeKey<ValueA>(), &a);
  node.SetData(TypeKey<ValueB>(), &b);
  EXPECT_EQ(node.GetData<ValueA>(TypeKey<ValueA>()), &a);
}

TEST(MarkdownObjectTest, TypedReadOfAnotherTypeGivesNull) {
  TestNode node;
  static const char key = 0;
  ValueA a;
  node.SetData(&key, &a);
  // The entry remembers the type it was stored with, so a read as another type gives null instead
  // of a wrongly typed pointer.
  EXPECT_EQ(node.GetData<ValueB>(&key), nullptr);
  EXPECT_EQ(node.GetData<ValueA>(&key), &a);
  node.SetData<ValueA>(&key, nullptr);  // a null value is still an entry
  EXPECT_EQ(node.Store()->EntryCount(), 1);
  // A stored null and a missing entry read the same; only the entry count tells them apart.
  EXPECT_EQ(node.GetData<ValueA>(&key), nullptr);
}

TEST(MarkdownObjectTest, NullKeyThrows) {
  TestNode node;
  ValueA a;
  try {
    node.SetData(nullptr, &a);
    // Reached only when no exception was thrown, since the call above should leave the try block.
    FAIL() << "expected ArgumentNullException";
  } catch (const Helpers::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "key");
  }
  // Now that a store exists, reads and removals check the key as well.
  EXPECT_THROW(node.GetData<ValueA>(nullptr), Helpers::ArgumentNullException);
  EXPECT_THROW(node.RemoveData(nullptr), Helpers::ArgumentNullException);
}

struct TriviaA {
  // Counts the living records, so the test can see that the node destroys the one it owns.
  static inline int live = 0;
  TriviaA() { live++; }
  ~TriviaA() { live--; }
  int value = 0;
};
struct TriviaB {};

TEST(MarkdownObjectTest, TriviaRecordIsCreatedOnceAndOwned) {
  {
    TestNode node;
    EXPECT_EQ(node.TryGetTrivia<TriviaA>(), nullptr);
    // Looking for a record that is not there must not create the store.
    EXPECT_EQ(node.Store(), nullptr);
    TriviaA& record = node.GetOrSetTrivia<TriviaA>();
    record.value = 42;
    // The same address means that the second call found the first record and did not make a new
    // one.
    EXPECT_EQ(&node.GetOrSetTrivia<TriviaA>(), &record);
    EXPECT_EQ(node.TryGetTrivia<TriviaA>(), &record);
    EXPECT_EQ(node.TryGetTrivia<TriviaB>(), nullptr);
    // A node has room for one record. Asking to create another type throws, while the try form
    // above just answers null.
    EXPECT_THROW(node.GetOrSetTrivia<TriviaB>(), std::bad_cast);
    EXPECT_EQ(node.Store()->EntryCount(), 0);  // trivia is not an attached value
    EXPECT_EQ(TriviaA::live, 1);
  }
  // The inner scope has ended, so the record must have gone together with its node.
  EXPECT_EQ(TriviaA::live, 0);
}

TEST(MarkdownObjectTest, PositionText) {
  TestNode node;
  // The text is line, column, then start and end joined by a hyphen, so an end of -1 gives two
  // hyphens in a row.
  EXPECT_EQ(node.ToPositionText(), "$0, 0, 0--1");
  node.SetLine(3);
  node.SetColumn(7);
  node.Span = SourceSpan(10, 20);
  EXPECT_EQ(node.ToPositionText(), "$3, 7, 10-20");
  node.Span = SourceSpan(-5, -2);
  EXPECT_EQ(node.ToPositionText(), "$3, 7, -5--2");
}

}  // namespace
}  // namespace ZarodorTests
