#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/helpers/Arena.h"
#include "engine/helpers/Exceptions.h"
#include "engine/syntax/Event.h"
#include "engine/syntax/FencedCodeBlock.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/ParagraphBlock.h"
#include "engine/syntax/inlines/LinkInline.h"
#include "engine/syntax/inlines/LiteralInline.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;
using namespace Zarodor::Syntax;

using Helpers::Arena;
using Inlines::LiteralInline;

struct Tag {
  int n = 0;
};

// Counts destructor runs, to tell which objects the arena destroys.
struct Counted {
  explicit Counted(int* counter) : counter_(counter) {}
  ~Counted() { ++*counter_; }
  int* counter_;
};

struct SkippedCounted : Counted {
  using Counted::Counted;
};

}  // namespace
}  // namespace ZarodorTests

template <>
inline constexpr bool Zarodor::Helpers::ArenaSkipsDestructor<ZarodorTests::SkippedCounted> = true;

namespace ZarodorTests {
namespace {

TEST(ArenaPlacedNodeTest, MarkedTypesAreNotDestroyedOthersAre) {
  int destroyed = 0;
  {
    Arena arena;
    arena.New<Counted>(&destroyed);
    arena.New<SkippedCounted>(&destroyed);
    arena.New<Counted>(&destroyed);
  }
  EXPECT_EQ(destroyed, 2);
}

TEST(ArenaPlacedNodeTest, DataAndTriviaOfAnArenaNodeLiveInTheArena) {
  Arena arena;
  auto* literal = arena.New<LiteralInline>();
  EXPECT_EQ(literal->Store(), nullptr);

  // More values than the inline slots, so the grown array is used too.
  Tag tags[5];
  const void* keys[5] = {&tags[0], &tags[1], &tags[2], &tags[3], &tags[4]};
  for (int i = 0; i < 5; ++i) {
    tags[i].n = i;
    literal->SetData(keys[i], &tags[i]);
  }
  literal->GetOrSetTrivia<std::string>() = "trivia";

  ASSERT_NE(literal->Store(), nullptr);
  EXPECT_EQ(literal->Store()->EntryCount(), 5);
  EXPECT_EQ(literal->Store()->EntryCapacity(), 6);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(literal->GetData<Tag>(keys[i]), &tags[i]);
  ASSERT_NE(literal->TryGetTrivia<std::string>(), nullptr);
  EXPECT_EQ(*literal->TryGetTrivia<std::string>(), "trivia");

  EXPECT_TRUE(literal->RemoveData(keys[0]));
  EXPECT_EQ(literal->GetData<Tag>(keys[0]), nullptr);
  EXPECT_EQ(literal->GetData<Tag>(keys[4]), &tags[4]);
  // The column and the closed flag keep their own bits.
  literal->SetColumn(12);
  EXPECT_EQ(literal->Column(), 12);
  EXPECT_FALSE(literal->IsClosed());
}

// A single value of an arena node lives in a small record of its own; a second value, a trivia
// record or a request for the store moves it into a store, and every read sees the same values.
TEST(ArenaPlacedNodeTest, OneValueOfAnArenaNodeNeedsNoStore) {
  Arena arena;
  Tag first;
  Tag second;
  Tag replaced;

  auto* alone = arena.New<LiteralInline>();
  EXPECT_FALSE(alone->HasData());
  alone->SetData(&first, &first);
  EXPECT_TRUE(alone->HasData());
  EXPECT_EQ(alone->GetData<Tag>(&first), &first);
  EXPECT_EQ(alone->GetData<Tag>(&second), nullptr);
  EXPECT_EQ(alone->GetData<int>(&first), nullptr);  // stored as a Tag*
  alone->SetData(&first, &replaced);
  EXPECT_EQ(alone->GetData<Tag>(&first), &replaced);
  EXPECT_EQ(alone->PlacementArena(), &arena);
  EXPECT_EQ(alone->TryGetTrivia<std::string>(), nullptr);
  EXPECT_THROW(alone->GetData<Tag>(nullptr), Helpers::ArgumentNullException);
  EXPECT_FALSE(alone->RemoveData(&second));
  EXPECT_TRUE(alone->RemoveData(&first));
  EXPECT_EQ(alone->GetData<Tag>(&first), nullptr);
  alone->SetData(&second, &second);  // takes the emptied record
  EXPECT_EQ(alone->GetData<Tag>(&second), &second);

  // Each way to a store keeps the value that was there.
  auto* twoValues = arena.New<LiteralInline>();
  twoValues->SetData(&first, &first);
  twoValues->SetData(&second, &second);
  auto* withTrivia = arena.New<LiteralInline>();
  withTrivia->SetData(&first, &first);
  withTrivia->GetOrSetTrivia<std::string>() = "trivia";
  auto* asked = arena.New<LiteralInline>();
  asked->SetData(&first, &first);
  ASSERT_NE(asked->Store(), nullptr);
  for (LiteralInline* node : {twoValues, withTrivia, asked}) {
    ASSERT_NE(node->Store(), nullptr);
    EXPECT_EQ(node->Store()->GetArena(), &arena);
    EXPECT_EQ(node->GetData<Tag>(&first), &first);
    EXPECT_EQ(node->PlacementArena(), &arena);
  }
  EXPECT_EQ(twoValues->Store()->EntryCount(), 2);
  EXPECT_EQ(twoValues->GetData<Tag>(&second), &second);
  EXPECT_EQ(withTrivia->Store()->EntryCount(), 1);
  EXPECT_EQ(*withTrivia->TryGetTrivia<std::string>(), "trivia");
  EXPECT_EQ(asked->Store()->EntryCount(), 1);

  // A removed value is not carried into the store.
  auto* removed = arena.New<LiteralInline>();
  removed->SetData(&first, &first);
  removed->RemoveData(&first);
  ASSERT_NE(removed->Store(), nullptr);
  EXPECT_EQ(removed->Store()->EntryCount(), 0);
}

// Nodes given one value through `ShareData` share one record, and a later change on one of
// them leaves the others as they were.
TEST(ArenaPlacedNodeTest, SharedValueStaysWithEveryOtherNode) {
  Arena arena;
  Tag value;
  Tag other;
  Tag key;
  auto* source = arena.New<LiteralInline>();
  source->SetData(&key, &value);
  auto* first = arena.New<LiteralInline>();
  auto* second = arena.New<LiteralInline>();
  first->ShareData(*source, &key);
  second->ShareData(*source, &key);
  for (LiteralInline* node : {source, first, second}) {
    EXPECT_EQ(node->GetData<Tag>(&key), &value);
  }

  first->SetData(&key, &other);
  EXPECT_TRUE(second->RemoveData(&key));
  source->SetData(&other, &other);  // a second value: a store of its own
  EXPECT_EQ(first->GetData<Tag>(&key), &other);
  EXPECT_EQ(second->GetData<Tag>(&key), nullptr);
  EXPECT_EQ(source->GetData<Tag>(&key), &value);
  EXPECT_EQ(source->GetData<Tag>(&other), &other);

  // Without the value there is nothing to give; a node that holds data already, or lives
  // outside the arena, gets the value as any value.
  auto* empty = arena.New<LiteralInline>();
  empty->ShareData(*second, &key);
  EXPECT_FALSE(empty->HasData());
  auto* holding = arena.New<LiteralInline>();
  holding->SetData(&other, &other);
  holding->ShareData(*source, &key);
  EXPECT_EQ(holding->GetData<Tag>(&key), &value);
  EXPECT_EQ(holding->GetData<Tag>(&other), &other);
  LiteralInline outside;
  outside.ShareData(*source, &key);
  EXPECT_EQ(outside.GetData<Tag>(&key), &value);
}

// The store of an arena node is never destroyed, so its trivia record must be the arena's.
TEST(ArenaPlacedNodeTest, TriviaOfAnArenaNodeIsDestroyedWithTheArena) {
  struct Record {
    int* destroyed = nullptr;
    ~Record() {
      if (destroyed != nullptr) ++*destroyed;
    }
  };
  int destroyed = 0;
  {
    Arena arena;
    auto* literal = arena.New<LiteralInline>();
    Tag tags[4];
    for (Tag& tag : tags) literal->SetData(&tag, &tag);
    literal->GetOrSetTrivia<Record>().destroyed = &destroyed;
    EXPECT_EQ(destroyed, 0);
  }
  EXPECT_EQ(destroyed, 1);
}

TEST(ArenaPlacedNodeTest, NodeOutsideAnArenaOwnsItsStore) {
  Tag tag;
  LiteralInline literal;
  Tag more[4];
  literal.SetData(&tag, &tag);
  for (Tag& other : more) literal.SetData(&other, &other);  // a grown list, freed with the node
  literal.GetOrSetTrivia<std::string>() = std::string(64, 'x');  // freed with the node
  EXPECT_EQ(literal.GetData<Tag>(&tag), &tag);
  EXPECT_EQ(literal.GetData<Tag>(&more[3]), &more[3]);
  EXPECT_EQ(literal.Column(), 0);
}

TEST(ArenaPlacedNodeTest, EventKeepsWorkingAcrossManyChanges) {
  Event<int&> event;
  int sum = 0;
  for (int round = 0; round < 3; ++round) {
    const EventToken a = event.Subscribe([](int& s) { s += 1; });
    const EventToken b = event.Subscribe([](int& s) { s += 10; });
    EXPECT_EQ(event.Count(), 2);
    event.Invoke(sum);
    EXPECT_TRUE(event.Unsubscribe(a));
    EXPECT_TRUE(event.Unsubscribe(b));
    EXPECT_FALSE(event.HasSubscribers());
    EXPECT_EQ(event.Count(), 0);
    event.Invoke(sum);  // nobody listens
  }
  EXPECT_EQ(sum, 33);
}

// A paragraph made in the arena has no destructor record, yet what it took (a subscribed event,
// its lines, a link's delegate) goes with the arena: nothing leaks (the sanitizer build checks the
// lines), nothing is freed early.
TEST(ArenaPlacedNodeTest, ABlockWithoutDestructorStillFreesItsEventsWithTheArena) {
  static_assert(Helpers::ArenaSkipsDestructor<ParagraphBlock>);
  static_assert(Helpers::ArenaSkipsDestructor<Inlines::LinkInline>);
  auto captured = std::make_shared<int>(0);
  const std::weak_ptr<int> watch = captured;
  {
    MarkdownDocument document;
    const std::string text = "a line\n";
    auto* paragraph = document.New<ParagraphBlock>();
    for (int i = 0; i < 20; ++i) {
      paragraph->AppendLine(document, Helpers::StringSlice(text, 0, 5, Helpers::NewLine::LineFeed),
                            0, i, 7 * i, /*trackTrivia=*/false);
    }
    paragraph->Lines.ShrinkToFit();
    EXPECT_EQ(paragraph->Lines.Capacity(), 20);
    EXPECT_EQ(paragraph->Lines[19].Line, 19);
    paragraph->ProcessInlinesBegin().Subscribe(
        [captured](Parsers::InlineProcessor&, Inlines::Inline*) {});
    paragraph->ProcessInlinesEnd().Subscribe(
        [captured](Parsers::InlineProcessor&, Inlines::Inline*) {});
    EXPECT_EQ(paragraph->ProcessInlinesBegin().Count(), 1);
    auto* link = document.New<Inlines::LinkInline>();
    link->SetDynamicUrl(document.GetArena(), [captured] { return std::optional<std::string>(); });
    captured.reset();
    EXPECT_FALSE(watch.expired());
    EXPECT_FALSE((*link->GetDynamicUrl)().has_value());
  }
  EXPECT_TRUE(watch.expired());
}

TEST(ArenaPlacedNodeTest, FenceTriviaLivesInTheArenaOrWithTheBlock) {
  static_assert(Helpers::ArenaSkipsDestructor<FencedCodeBlock>);
  const std::string text = "``` info";
  const Helpers::StringSlice info(text, 4, 7);
  Arena arena;
  auto* placed = arena.New<FencedCodeBlock>();
  FencedCodeBlock own;  // outside any arena: the block frees its record
  for (FencedCodeBlock* block : {placed, &own}) {
    EXPECT_EQ(block->TryGetFenceTrivia(), nullptr);
    EXPECT_TRUE(block->UnescapedInfo().IsEmpty());
    block->GetOrSetFenceTrivia().UnescapedInfo = info;
    block->GetOrSetFenceTrivia().TriviaAfterInfo = info;
    ASSERT_NE(block->TryGetFenceTrivia(), nullptr);
    EXPECT_EQ(block->UnescapedInfo().ToString(), "info");
    EXPECT_EQ(block->TriviaAfterInfo().ToString(), "info");
    EXPECT_TRUE(block->TriviaBeforeClosingFence().IsEmpty());
  }
  EXPECT_GT(arena.ReservedBytes(), 0u);
}

}  // namespace
}  // namespace ZarodorTests
