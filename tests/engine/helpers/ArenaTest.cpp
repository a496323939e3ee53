#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/helpers/Arena.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;
using namespace Zarodor::Helpers;

struct Tracked {
  Tracked(std::vector<int>& log, int id) : log(log), id(id) {}
  ~Tracked() { log.push_back(id); }
  std::vector<int>& log;
  int id;
};

struct alignas(64) OverAligned {
  char bytes[3];
};

struct alignas(64) OverAlignedOwner {
  explicit OverAlignedOwner(std::vector<int>& log) : tracked(log, 64) {}
  Tracked tracked;
};

TEST(ArenaTest, ObjectsAreAlignedAndDistinct) {
  Arena arena;
  auto* a = arena.New<int>(7);
  auto* b = arena.New<double>(2.5);
  auto* c = arena.New<OverAligned>();
  auto* d = arena.New<char>('x');
  EXPECT_EQ(*a, 7);
  EXPECT_EQ(*b, 2.5);
  EXPECT_EQ(*d, 'x');
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % alignof(double), 0u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(c) % 64, 0u);
  EXPECT_NE(static_cast<void*>(a), static_cast<void*>(d));
  std::vector<int> log;
  {
    Arena owner;
    owner.New<char>('a');
    auto* e = owner.New<OverAlignedOwner>(log);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(e) % 64, 0u);
  }
  EXPECT_EQ(log, (std::vector<int>{64}));
  // Zero-sized raw requests still get distinct addresses.
  EXPECT_NE(arena.Allocate(0, 1), arena.Allocate(0, 1));
}

TEST(ArenaTest, DestructorsRunInReverseOrderOfConstruction) {
  std::vector<int> log;
  {
    Arena arena;
    for (int i = 0; i < 5; i++) arena.New<Tracked>(log, i);
    EXPECT_TRUE(log.empty());
  }
  EXPECT_EQ(log, (std::vector<int>{4, 3, 2, 1, 0}));
}

TEST(ArenaTest, OwnedMembersOfObjectsAreReleased) {
  // Under the address sanitizer a missed destructor shows up as a leak.
  Arena arena;
  for (int i = 0; i < 1000; i++) {
    arena.New<std::string>(200, static_cast<char>('a' + i % 26));
    arena.New<std::vector<int>>(100, i);
  }
  EXPECT_GT(arena.ReservedBytes(), Arena::FirstBlockSize);
}

// A node in the style of the document tree: links are plain pointers, and its destructor
// releases only what the node itself owns.
struct ChainNode {
  ChainNode(ChainNode* parent, std::vector<std::uintptr_t>& frames)
      : parent(parent), frames(frames) {}
  ~ChainNode() { frames.push_back(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0))); }
  ChainNode* parent;
  ChainNode* child = nullptr;
  std::string text{"node text that is long enough to live on the heap"};
  std::vector<std::uintptr_t>& frames;
};

TEST(ArenaTest, DeepChainIsDestroyedWithoutRecursion) {
  constexpr int depth = 10000;
  std::vector<std::uintptr_t> frames;
  frames.reserve(depth);
  {
    Arena arena;
    ChainNode* parent = nullptr;
    for (int i = 0; i < depth; i++) {
      auto* node = arena.New<ChainNode>(parent, frames);
      if (parent != nullptr) parent->child = node;
      parent = node;
    }
  }
  ASSERT_EQ(frames.size(), static_cast<std::size_t>(depth));
  // Every destructor ran at the same stack depth: one flat loop, no nesting.
  for (std::uintptr_t frame : frames) ASSERT_EQ(frame, frames.front());
}

struct Throws {
  explicit Throws(std::vector<int>& log) : tracked(log, 99) { throw std::runtime_error("no"); }
  Tracked tracked;
};

TEST(ArenaTest, ThrowingConstructorRecordsNoDestructor) {
  std::vector<int> log;
  {
    Arena arena;
    arena.New<Tracked>(log, 1);
    EXPECT_THROW(arena.New<Throws>(log), std::runtime_error);
    EXPECT_EQ(log, (std::vector<int>{99}));  // the built member was unwound by the language
    arena.New<Tracked>(log, 2);
  }
  EXPECT_EQ(log, (std::vector<int>{99, 2, 1}));
}

TEST(ArenaTest, CopyStringIsTerminatedAndIndependent) {
  Arena arena;
  std::string source = "hello";
  std::string_view copy = arena.CopyString(source);
  source[0] = 'j';
  EXPECT_EQ(copy, "hello");
  EXPECT_EQ(copy.data()[copy.size()], '\0');

  std::string_view empty = arena.CopyString("");
  EXPECT_TRUE(empty.empty());
  ASSERT_NE(empty.data(), nullptr);
  EXPECT_EQ(empty.data()[0], '\0');

  char* chars = arena.AllocateChars(3);
  std::memcpy(chars, "abc", 3);
  EXPECT_EQ(std::string_view(chars), "abc");
}

TEST(ArenaTest, LargeRequestsGetTheirOwnBlock) {
  Arena arena;
  char* small1 = static_cast<char*>(arena.Allocate(16, 1));
  const std::size_t reservedAfterFirst = arena.ReservedBytes();
  std::string_view big = arena.CopyString(std::string(100000, 'b'));
  char* small2 = static_cast<char*>(arena.Allocate(16, 1));
  EXPECT_EQ(big.size(), 100000u);
  EXPECT_EQ(big.back(), 'b');
  EXPECT_GE(arena.ReservedBytes(), reservedAfterFirst + 100000);
  // The current block keeps serving small requests.
  EXPECT_EQ(small2, small1 + 16);
}

TEST(ArenaTest, ManySmallObjectsSpanSeveralBlocks) {
  Arena arena;
  std::vector<std::int64_t*> values;
  for (std::int64_t i = 0; i < 200000; i++) values.push_back(arena.New<std::int64_t>(i));
  for (std::int64_t i = 0; i < 200000; i++) ASSERT_EQ(*values[static_cast<std::size_t>(i)], i);
  EXPECT_GE(arena.ReservedBytes(), 200000u * sizeof(std::int64_t));
}

TEST(ArenaTest, MoveTransfersOwnership) {
  std::vector<int> log;
  {
    Arena first;
    first.New<Tracked>(log, 1);
    Arena second(std::move(first));
    EXPECT_EQ(first.ReservedBytes(), 0u);  // NOLINT(bugprone-use-after-move)
    Arena third;
    third.New<Tracked>(log, 3);
    third = std::move(second);  // destroys 3, takes over 1
    EXPECT_EQ(log, (std::vector<int>{3}));
    first.New<Tracked>(log, 4);  // a moved-from arena is usable again
  }
  // third (holding 1) and first (holding 4) are both destroyed, each object once.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], 3);
  EXPECT_EQ(std::count(log.begin(), log.end(), 1), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), 4), 1);
}

TEST(ArenaTest, RecycledStorageServesTheNextRequestOfItsSize) {
  Arena arena;
  void* first = arena.AllocateRecyclable(320);
  void* second = arena.AllocateRecyclable(320);
  EXPECT_NE(first, second);
  arena.Recycle(first, 320);
  arena.Recycle(second, 320);
  EXPECT_EQ(arena.AllocateRecyclable(320), second);  // the most recent first
  // Another size of the same magnitude is not served from it.
  void* other = arena.AllocateRecyclable(300);
  EXPECT_NE(other, first);
  EXPECT_EQ(arena.AllocateRecyclable(320), first);
  EXPECT_NE(arena.AllocateRecyclable(320), first);  // the list is used up

  // A moved arena takes its recycled storage along; the moved-from one has none.
  arena.Recycle(other, 300);
  Arena moved(std::move(arena));
  EXPECT_EQ(moved.AllocateRecyclable(300), other);
}

TEST(ArenaTest, ClearDestroysEverythingAndRefillsTheCurrentBlock) {
  std::vector<int> log;
  Arena arena;
  arena.Clear();  // an empty arena stays empty
  EXPECT_EQ(arena.ReservedBytes(), 0u);
  arena.New<Tracked>(log, 1);
  arena.CopyString(std::string(100000, 'b'));                 // a block of its own
  for (int i = 0; i < 4000; i++) arena.New<std::int64_t>(i);  // and further blocks
  arena.New<Tracked>(log, 2);
  arena.Clear();
  EXPECT_EQ(log, (std::vector<int>{2, 1}));
  // Only the block being filled stays, and every round fills it again from its start.
  const std::size_t kept = arena.ReservedBytes();
  EXPECT_GT(kept, 0u);
  EXPECT_LT(kept, 100000u);
  void* start = arena.Allocate(16);
  for (int round = 0; round < 3; round++) {
    arena.New<Tracked>(log, 10 + round);
    arena.Clear();
    EXPECT_EQ(arena.ReservedBytes(), kept);
    EXPECT_EQ(arena.Allocate(16), start);
  }
  EXPECT_EQ(log, (std::vector<int>{2, 1, 10, 11, 12}));
}

TEST(ArenaTest, ClearForgetsRecycledStorage) {
  Arena arena;
  void* chunk = arena.AllocateRecyclable(320);
  arena.Recycle(chunk, 320);
  arena.Clear();
  EXPECT_EQ(arena.Allocate(16), chunk);  // the chunk's memory is in use again
  EXPECT_NE(arena.AllocateRecyclable(320), chunk);
}

}  // namespace
}  // namespace ZarodorTests
