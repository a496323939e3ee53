/*
 * Checks vectors whose allocator draws on an Arena, or on the heap when it has none. A growing
 * vector hands its old buffer back to the arena, where another vector can pick it up. Copies drop
 * the arena while moves carry it along, and nodes made by a document use that document's arena.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/helpers/Arena.h"
#include "engine/helpers/ArenaAllocator.h"
#include "engine/syntax/CodeBlock.h"
#include "engine/syntax/MarkdownDocument.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;
using namespace Zarodor::Helpers;

struct Line {
  long long a, b;  // 16 bytes: arrays of any length are recyclable
};

using LineList = std::vector<Line, ArenaAllocator<Line>>;

TEST(ArenaAllocatorTest, GrowsInTheArenaAndReusesItsBuffers) {
  Arena arena;
  LineList lines{ArenaAllocator<Line>(&arena)};
  for (int i = 0; i < 4; ++i) lines.push_back({i, i});
  // Kept only for comparing addresses: after the next push_back this buffer no longer belongs to
  // `lines`.
  const Line* four = lines.data();
  lines.push_back({4, 4});  // moves to room for 8 and gives back the 4
  EXPECT_GT(arena.ReservedBytes(), 0u);
  LineList other{ArenaAllocator<Line>(&arena)};
  // Four elements of 16 bytes ask for 64 bytes, exactly the size of the buffer that was given
  // back.
  other.reserve(4);
  EXPECT_EQ(other.data(), four);  // the recycled buffer, still warm
  for (int i = 0; i < 5; ++i) EXPECT_EQ(lines[i].a, i);
}

TEST(ArenaAllocatorTest, CopiesAreOnTheHeapAndMovesKeepTheArena) {
  Arena arena;
  LineList lines{ArenaAllocator<Line>(&arena)};
  lines.push_back({1, 2});
  const LineList copy = lines;
  EXPECT_EQ(copy.get_allocator().GetArena(), nullptr);
  EXPECT_EQ(copy[0].b, 2);

  LineList moved;
  // The target starts without an arena, so the assignment has to replace its allocator too.
  moved = std::move(lines);
  EXPECT_EQ(moved.get_allocator().GetArena(), &arena);
  EXPECT_EQ(moved[0].a, 1);

  LineList heap;
  heap.push_back({3, 4});
  EXPECT_EQ(heap.get_allocator().GetArena(), nullptr);
  // Unequal allocators tell a container that it must not release one's memory through the other.
  EXPECT_NE(heap.get_allocator(), moved.get_allocator());
}

TEST(ArenaAllocatorTest, ACodeBlockOfADocumentKeepsItsLinesInTheArena) {
  Syntax::MarkdownDocument document;
  auto* code = document.New<Syntax::CodeBlock>();
  EXPECT_EQ(code->CodeBlockLines.get_allocator().GetArena(), &document.GetArena());
  code->CodeBlockLines.resize(100);
  EXPECT_EQ(code->CodeBlockLines.size(), 100u);

  // Built outside any document, the block has no arena to use.
  Syntax::CodeBlock free;
  EXPECT_EQ(free.CodeBlockLines.get_allocator().GetArena(), nullptr);
}

}  // namespace
}  // namespace ZarodorTests
