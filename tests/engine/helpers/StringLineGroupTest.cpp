/*
 * Checks the growing array of text lines, from where its storage comes to how it is read. Lines
 * are slices that refer to text kept elsewhere, and the arrays holding them come from a shared
 * pool, an arena or the heap. The first tests compare capacities and array addresses to show how
 * arrays are sized, reused, shrunk and moved between groups. The later ones treat a group as one
 * text: ToSlice joins the lines, the Iterator delivers them with their endings as characters, and
 * Remaining cuts the group down to what the iterator has not passed. The pool lives on between
 * groups, so a test that compares addresses counts on the array given back last.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/helpers/Arena.h"
#include "engine/helpers/StringLineGroup.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;
using namespace Zarodor::Helpers;

// A group over `text` made of (start, end, ending) lines.
struct LineSpec {
  int start;
  // The last byte of the line, not one past it, so an empty line has an end one below its start,
  // as in {0, -1}.
  int end;
  NewLine newLine;
};

// Numbers the lines from 0 and uses the start offset as both position and column. The slices only
// refer to the text, so the string passed in must outlive the group.
StringLineGroup MakeGroup(std::string_view text, std::initializer_list<LineSpec> specs,
                          int capacity = 4) {
  StringLineGroup group(capacity);
  int number = 0;
  for (const LineSpec& spec : specs) {
    group.Add(StringLine(number++, spec.start, spec.start, spec.newLine,
                         StringSlice(text, spec.start, spec.end, spec.newLine)));
  }
  return group;
}

// Takes the iterator by value, so the caller's own does not move. The guard stops after 1000
// characters, so an iterator that never reaches its end fails a comparison instead of hanging the
// test.
std::string Drain(StringLineGroup::Iterator it) {
  std::string result;
  for (int guard = 0; !it.IsEmpty() && guard < 1000; ++guard) {
    result += it.CurrentChar();
    it.NextChar();
  }
  return result;
}

TEST(StringLineGroup, ConstructionAndCapacityClasses) {
  EXPECT_THROW(StringLineGroup(0), ArgumentOutOfRangeException);
  EXPECT_THROW(StringLineGroup(-1), ArgumentOutOfRangeException);
  // The flag for inline processing raises small capacities to 8, while 9 is already above that and
  // stays. Without the flag, 3 stays 3.
  EXPECT_EQ(StringLineGroup(3, true).Capacity(), 8);
  EXPECT_EQ(StringLineGroup(9, true).Capacity(), 9);
  EXPECT_EQ(StringLineGroup(3).Capacity(), 3);
  EXPECT_EQ(StringLineGroup(3).Count(), 0);
}

TEST(StringLineGroup, StartArrayActsLikeTheConstructorInPlace) {
  Arena arena;
  Arena bound;
  const std::string text = "line";
  StringLineGroup group;
  EXPECT_THROW(group.StartArray(0, /*processInlines=*/false, &arena), ArgumentOutOfRangeException);
  group.StartArray(4, /*processInlines=*/true, &arena);
  EXPECT_EQ(group.Capacity(), 8);
  EXPECT_EQ(group.Count(), 0);
  // Bytes reserved in an arena that was empty show that the array was taken from it.
  EXPECT_GT(arena.ReservedBytes(), 0u);
  group.Add(StringSlice(text));
  EXPECT_EQ(group[0].Slice.ToString(), "line");
  // Only one line was added, but the slots up to the capacity are initialised and read as empty.
  EXPECT_TRUE(group[1].Slice.IsEmpty());

  // A group already bound to an arena keeps taking its arrays there.
  StringLineGroup other;
  other.BindArena(bound);
  other.StartArray(4, /*processInlines=*/false, &arena);
  EXPECT_EQ(other.Capacity(), 4);
  // Nothing else has used this arena, so what it reserved is the array of the StartArray call that
  // named the other one.
  EXPECT_GT(bound.ReservedBytes(), 0u);
}

TEST(StringLineGroup, GrowsThroughTheSizeClasses) {
  const std::string text = "x";
  StringLineGroup group(4);
  std::vector<int> capacities;
  for (int i = 0; i < 40; ++i) {
    group.Add(StringSlice(text));
    // Records a capacity only when it changes. Of the 40 lines, the 5th, 9th, 17th and 33rd each
    // force a larger array.
    if (capacities.empty() || capacities.back() != group.Capacity()) {
      capacities.push_back(group.Capacity());
    }
  }
  EXPECT_EQ(capacities, (std::vector<int>{4, 8, 16, 32, 64}));
  EXPECT_EQ(group.Count(), 40);
  for (const StringLine& line : group) EXPECT_EQ(line.ToString(), "x");
}

TEST(StringLineGroup, ReleasedArraysComeBackEmptyAndAreReused) {
  const std::string text = "abc";
  const StringLine* first = nullptr;
  {
    StringLineGroup group(16);
    first = group.Lines();
    group.Add(StringSlice(text));
    group.Add(StringSlice(text));
    group.Release();
    // A count of -1 marks a released group, which tells it from an empty one with count 0.
    EXPECT_EQ(group.Count(), -1);
    EXPECT_EQ(group.Lines(), nullptr);
  }
  // Another thread may take it meanwhile only in a concurrent run; here it is ours again.
  StringLineGroup again(16);
  EXPECT_EQ(again.Lines(), first);
  for (int i = 0; i < again.Capacity(); ++i) {
    // A released array must not keep slices, as it would carry pointers to text that may be gone
    // by the time another group takes it.
    EXPECT_EQ(again.Lines()[i].Slice.Text.data(), nullptr);
    EXPECT_TRUE(again.Lines()[i].Slice.IsEmpty());
  }
  // A destroyed group gives its array back too.
  const StringLine* second = again.Lines();
  { StringLineGroup moved(std::move(again)); }
  // The array went from again to moved and back to the pool when moved was destroyed. The emptied
  // source must not return it a second time.
  EXPECT_EQ(StringLineGroup(16).Lines(), second);
}

TEST(StringLineGroup, ArraysBeyondThePoolComeFromTheArenaAndGoBackThere) {
  // Take every array of 32 lines the pool has, so the next group's array must come from the
  // arena; when released, it serves the next group of that size in the same arena.
  auto& bucket = *StringLineGroup::LinePool().SelectBucket(32);
  // Keeps the arrays until the test ends, so the pool has none of this size to give. The loop
  // stops once the bucket's index has reached its size.
  std::vector<StringLineGroup> holders;
  while (bucket.Index() < bucket.Size()) holders.emplace_back(32);
  // Declared before the group next, so it is destroyed after that group, whose array lies in it.
  Arena arena;
  const std::string text = "line";
  StringLine* fromArena = nullptr;
  {
    StringLineGroup group(32, /*processInlines=*/false, &arena);
    fromArena = group.Lines();
    EXPECT_GT(arena.ReservedBytes(), 0u);
    group.Add(StringSlice(text));
    EXPECT_EQ(group[0].Slice.ToString(), "line");
    group.Release();
  }
  StringLineGroup next(32, /*processInlines=*/false, &arena);
  EXPECT_EQ(next.Lines(), fromArena);
  EXPECT_EQ(next.Count(), 0);
  EXPECT_TRUE(next[0].Slice.IsEmpty());  // initialised again, not left as recycled
  // Growth through larger arena arrays keeps the lines.
  for (int i = 0; i < 40; ++i) next.Add(StringSlice(text));
  // The 33rd line no longer fits, so the lines must have been copied to a larger array on the way.
  EXPECT_EQ(next.Count(), 40);
  EXPECT_EQ(next[39].Slice.ToString(), "line");
}

// The lines of `group` as texts.
std::vector<std::string> Texts(const StringLineGroup& group) {
  std::vector<std::string> texts;
  for (const StringLine& line : group) texts.push_back(line.ToString());
  return texts;
}

TEST(StringLineGroup, ShrinkToFitKeepsTheLinesAndRecyclesTheLargerArray) {
  Arena arena;
  const std::string text = "abcdef";
  StringLineGroup group(8, /*processInlines=*/true, &arena);
  const StringLine* large = group.Lines();
  // Line, position and column get three different numbers, so that a copy that loses or swaps one
  // is noticed.
  group.Add(StringLine(7, 3, 2, NewLine::LineFeed, StringSlice(text, 0, 1, NewLine::LineFeed)));
  group.Add(StringSlice(text, 2, 3));
  group.ShrinkToFit();
  // Two lines are in use out of eight slots, so they move to an array of exactly two.
  EXPECT_EQ(group.Capacity(), 2);
  EXPECT_EQ(group.Count(), 2);
  EXPECT_NE(group.Lines(), large);
  EXPECT_EQ(Texts(group), (std::vector<std::string>{"ab", "cd"}));
  EXPECT_EQ(group[0].Line, 7);
  EXPECT_EQ(group[0].Position, 3);
  EXPECT_EQ(group[0].Column, 2);
  EXPECT_EQ(group[0].NewLine, NewLine::LineFeed);
  // The next group of the old size takes the given-back array while it is still warm.
  StringLineGroup next(8, /*processInlines=*/true, &arena);
  EXPECT_EQ(next.Lines(), large);
  // The array held "ab" and "cd" before, and none of it may show in the new group.
  EXPECT_TRUE(next[0].Slice.IsEmpty());

  group.ShrinkToFit();  // already exact: nothing changes
  EXPECT_EQ(group.Capacity(), 2);
}

TEST(StringLineGroup, ShrinkToFitLeavesGroupsItCannotShrink) {
  const std::string text = "x";
  StringLineGroup withoutArena(4);
  withoutArena.Add(StringSlice(text));
  withoutArena.ShrinkToFit();
  // One line in four slots would leave room to save, but without an arena the group keeps its
  // array.
  EXPECT_EQ(withoutArena.Capacity(), 4);

  Arena arena;
  StringLineGroup empty(4, /*processInlines=*/false, &arena);
  empty.ShrinkToFit();
  EXPECT_EQ(empty.Capacity(), 4);
  StringLineGroup full(4, /*processInlines=*/false, &arena);
  for (int i = 0; i < 4; ++i) full.Add(StringSlice(text));
  const StringLine* lines = full.Lines();
  full.ShrinkToFit();
  // Count and capacity are both 4, so nothing is copied and even the address stays.
  EXPECT_EQ(full.Lines(), lines);
  // An array past the limit stays: its copy would only add to the memory.
  for (int capacity : {StringLineGroup::ShrinkLimit, StringLineGroup::ShrinkLimit * 2}) {
    // Both groups hold one line less than the limit. The one whose capacity is the limit shrinks
    // by that one slot; the one with twice the capacity is left alone.
    StringLineGroup longer(capacity, /*processInlines=*/false, &arena);
    for (int i = 0; i < StringLineGroup::ShrinkLimit - 1; ++i) longer.Add(StringSlice(text));
    longer.ShrinkToFit();
    EXPECT_EQ(longer.Capacity(), capacity == StringLineGroup::ShrinkLimit
                                     ? StringLineGroup::ShrinkLimit - 1
                                     : capacity);
    EXPECT_EQ(longer.Count(), StringLineGroup::ShrinkLimit - 1);
  }
  StringLineGroup released(4, /*processInlines=*/false, &arena);
  released.Add(StringSlice(text));
  released.Release();
  // A released group has no array, and the call must leave it marked as released.
  released.ShrinkToFit();
  EXPECT_EQ(released.Count(), -1);
  EXPECT_EQ(released.Lines(), nullptr);
}

TEST(StringLineGroup, AShrunkGroupGrowsReleasesAndMoves) {
  Arena arena;
  const std::string text = "0123456789";
  // The values lie on both sides of the smallest standard size, 4, and on it.
  for (int kept : {1, 3, 4, 5}) {
    SCOPED_TRACE(kept);
    StringLineGroup group(8, /*processInlines=*/false, &arena);
    for (int i = 0; i < kept; ++i) group.Add(StringSlice(text, i, i));
    group.ShrinkToFit();
    // Growth out of an exact array goes to the next standard size, then doubles.
    std::vector<int> capacities{group.Capacity()};
    for (int i = kept; i < 10; ++i) {
      group.Add(StringSlice(text, i, i));
      if (capacities.back() != group.Capacity()) capacities.push_back(group.Capacity());
    }
    EXPECT_EQ(capacities.front(), kept);
    // Keeping 3 gives 3, 4, 8, 16; keeping 5 gives 5, 8, 16. Keeping 4 is already a standard size,
    // so the next step is 8.
    EXPECT_EQ(capacities[1], kept < 4 ? 4 : 8);
    EXPECT_EQ(capacities.back(), 16);
    EXPECT_EQ(Texts(group),
              (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));

    group.ShrinkToFit();
    StringLineGroup moved(std::move(group));
    // A group that was moved from is empty, with count 0, and not released, which would be -1.
    EXPECT_EQ(group.Count(), 0);
    EXPECT_EQ(group.Lines(), nullptr);
    EXPECT_EQ(moved.Capacity(), 10);
    // Leaves nine lines in ten slots, with "1" first, and the line added next goes to the end.
    moved.RemoveAt(0);
    moved.Add(StringSlice(text, 0, 0));
    EXPECT_EQ(Texts(moved).back(), "0");
    StringLineGroup assigned;
    assigned = std::move(moved);
    EXPECT_EQ(assigned.Count(), 10);
    assigned.Release();
    EXPECT_EQ(assigned.Count(), -1);
  }
}

TEST(StringLineGroup, AGroupBoundToAnArenaCopiesLinesMovedInFromElsewhere) {
  Arena arena;
  const std::string text = "abc";
  StringLineGroup bound;
  bound.BindArena(arena);
  StringLineGroup pooled(4);  // no arena: the pool's or the heap's
  pooled.Add(StringSlice(text, 0, 0));
  pooled.Add(StringSlice(text, 1, 2));
  const StringLine* pooledLines = pooled.Lines();
  // The pooled array does not belong to this group's arena, so the lines are copied into it and
  // the source gives up its own array.
  bound = std::move(pooled);
  EXPECT_NE(bound.Lines(), pooledLines);
  EXPECT_EQ(Texts(bound), (std::vector<std::string>{"a", "bc"}));
  EXPECT_EQ(pooled.Count(), 0);
  EXPECT_EQ(pooled.Lines(), nullptr);
  bound.Add(StringSlice(text, 2, 2));  // grows from the exact copy
  EXPECT_EQ(Texts(bound), (std::vector<std::string>{"a", "bc", "c"}));

  // A group of the same arena is taken over as it is.
  StringLineGroup same(4, /*processInlines=*/false, &arena);
  same.Add(StringSlice(text));
  const StringLine* sameLines = same.Lines();
  // Here the address stays the same, since the array already lies in the right arena and only
  // changes its owner.
  bound = std::move(same);
  EXPECT_EQ(bound.Lines(), sameLines);
  EXPECT_EQ(Texts(bound), (std::vector<std::string>{"abc"}));
}

TEST(StringLineGroup, RemoveAtAndRemoveStartRange) {
  const std::string text = "abcd";
  StringLineGroup group = MakeGroup(text, {{0, 0, NewLine::LineFeed},
                                           {1, 1, NewLine::LineFeed},
                                           {2, 2, NewLine::LineFeed},
                                           {3, 3, NewLine::None}});
  group.RemoveAt(3);  // the last one: only cleared
  ASSERT_EQ(group.Count(), 3);
  EXPECT_TRUE(group.Lines()[3].Slice.IsEmpty());
  // The lines behind the removed one move forward, and the slot freed at the end is cleared, so no
  // old slice stays beyond the count.
  group.RemoveAt(0);
  ASSERT_EQ(group.Count(), 2);
  EXPECT_EQ(group[0].ToString(), "b");
  EXPECT_EQ(group[1].ToString(), "c");
  EXPECT_TRUE(group.Lines()[2].Slice.IsEmpty());
  // Two lines are left, so index 2 is the first one out of range, although the array itself has a
  // slot there.
  EXPECT_THROW(group.RemoveAt(2), IndexOutOfRangeException);

  group.Add(StringSlice(text, 3, 3));
  // Of b, c and d only d stays. It moves to the front, and the two slots behind it are cleared.
  group.RemoveStartRange(2);
  ASSERT_EQ(group.Count(), 1);
  EXPECT_EQ(group[0].ToString(), "d");
  EXPECT_TRUE(group.Lines()[1].Slice.IsEmpty());
  EXPECT_TRUE(group.Lines()[2].Slice.IsEmpty());
}

TEST(StringLineGroup, TrimKeepsEmptyLines) {
  // U+00A0 takes two bytes, so b is at offset 10. The literal is split because b is a hex digit
  // and would otherwise be read as part of the escape before it.
  const std::string text =
      " a \n   \n\xC2\xA0"
      "b";
  StringLineGroup group = MakeGroup(
      text, {{0, 2, NewLine::LineFeed}, {4, 6, NewLine::LineFeed}, {8, 10, NewLine::None}});
  // Each line is trimmed by itself, U+00A0 included; the line of three spaces becomes empty but
  // still counts.
  group.Trim();
  ASSERT_EQ(group.Count(), 3);
  EXPECT_EQ(group[0].ToString(), "a");
  EXPECT_EQ(group[1].ToString(), "");
  EXPECT_EQ(group[2].ToString(), "b");
}

TEST(StringLineGroup, ToSliceJoinsWithTheLineEndings) {
  Arena arena;
  const std::string text = "a\nb\r\n";
  StringLineGroup group =
      MakeGroup(text, {{0, 0, NewLine::LineFeed}, {2, 2, NewLine::CarriageReturnLineFeed}});
  std::vector<StringLineGroup::LineOffset> offsets;
  StringSlice joined = group.ToSlice(arena, &offsets);
  // The ending of the last line is left out, which is why the slice ends at 2 and carries no
  // ending of its own.
  EXPECT_EQ(joined.ToString(), "a\nb");
  EXPECT_EQ(joined.NewLine, NewLine::None);
  EXPECT_EQ(joined.Start, 0);
  EXPECT_EQ(joined.End, 2);
  EXPECT_EQ(joined.PeekCharExtra(3), '\0');  // the joined text ends in '\0'
  ASSERT_EQ(offsets.size(), 2u);
  EXPECT_EQ(offsets[0].Start, 0);
  // End in an offset is one past the line's text, unlike End in a slice: a is at 0 and gives 1, b
  // is at 2 and gives 3.
  EXPECT_EQ(offsets[0].End, 1);
  EXPECT_EQ(offsets[1].Start, 2);
  EXPECT_EQ(offsets[1].End, 3);
  EXPECT_EQ(offsets[1].LinePosition, 2);

  StringLineGroup single = MakeGroup(text, {{2, 2, NewLine::CarriageReturnLineFeed}});
  // Offsets of a single line index the source text.
  single[0].Position = 1;
  std::vector<StringLineGroup::LineOffset> singleOffsets;
  StringSlice own = single.ToSlice(arena, &singleOffsets);
  // One line needs no joining, so the slice still points into the source text and keeps its line
  // ending.
  EXPECT_EQ(own.Text.data(), text.data());
  EXPECT_EQ(own.Start, 2);
  EXPECT_EQ(own.NewLine, NewLine::CarriageReturnLineFeed);
  ASSERT_EQ(singleOffsets.size(), 1u);
  // The slice starts at 2 and the line's position was set to 1, which leaves 2 - 1 = 1.
  EXPECT_EQ(singleOffsets[0].Offset, 1);
  EXPECT_EQ(singleOffsets[0].Start, 2);
  EXPECT_EQ(singleOffsets[0].End, 3);

  StringLineGroup empty(4);
  StringSlice nothing = empty.ToSlice(arena, &offsets);
  EXPECT_TRUE(nothing.IsEmpty());
  // An empty group does not touch the vector, so the two entries of the first call are still
  // there.
  EXPECT_EQ(offsets.size(), 2u);
}

TEST(StringLineGroup, IteratorDeliversLineEndingsAsCharacters) {
  const std::string text = "ab\r\ncd";
  StringLineGroup group =
      MakeGroup(text, {{0, 1, NewLine::CarriageReturnLineFeed}, {4, 5, NewLine::None}});
  StringLineGroup::Iterator it(group);
  // The text has six characters, with both bytes of the line ending counted, and End is the index
  // of the last.
  EXPECT_EQ(it.End, 5);
  EXPECT_EQ(it.Start, 0);
  EXPECT_EQ(it.PeekChar(0), 'a');
  EXPECT_EQ(it.PeekChar(3), '\n');
  EXPECT_EQ(it.PeekChar(4), 'c');
  EXPECT_EQ(it.PeekChar(5), 'd');
  EXPECT_EQ(it.PeekChar(6), '\0');
  EXPECT_THROW(it.PeekChar(-1), ArgumentOutOfRangeException);
  EXPECT_EQ(Drain(it), "ab\r\ncd");

  // PeekChar(n) agrees with n NextChar steps from every position.
  for (int from = 0; from <= 6; ++from) {
    StringLineGroup::Iterator base(group);
    for (int i = 0; i < from; ++i) base.NextChar();
    // Goes up to 7 so that looking past the end is compared as well. PeekChar finds its line
    // without moving, and must cross the ending between the lines as single steps do.
    for (int n = 0; n <= 7; ++n) {
      StringLineGroup::Iterator walker = base;
      for (int i = 0; i < n; ++i) walker.NextChar();
      EXPECT_EQ(base.PeekChar(n), walker.CurrentChar()) << from << " " << n;
    }
  }
  StringLineGroup::Iterator done(group);
  for (int i = 0; i < 6; ++i) done.NextChar();
  EXPECT_EQ(done.CurrentChar(), '\0');
  EXPECT_TRUE(done.IsEmpty());
  // One past End is where the iterator comes to rest, and a further step below does not move it.
  EXPECT_EQ(done.Start, 6);
  EXPECT_EQ(done.NextChar(), '\0');
  EXPECT_EQ(done.Start, 6);
}

TEST(StringLineGroup, IteratorOverEmptyLinesAndEndingKinds) {
  const std::string text = "\nx\ry\n";
  // The line has no text, so the iterator must start on its ending rather than on a first
  // character.
  StringLineGroup onlyEnding = MakeGroup(text, {{0, -1, NewLine::LineFeed}});
  StringLineGroup::Iterator it(onlyEnding);
  EXPECT_EQ(it.CurrentChar(), '\n');
  EXPECT_EQ(it.NextChar(), '\0');
  EXPECT_TRUE(it.IsEmpty());

  StringLineGroup mixed = MakeGroup(
      text,
      {{0, -1, NewLine::LineFeed}, {1, 1, NewLine::CarriageReturn}, {3, 3, NewLine::LineFeed}});
  EXPECT_EQ(Drain(StringLineGroup::Iterator(mixed)), "\nx\ry\n");

  // A line without an ending that is not the last runs straight into the next one.
  StringLineGroup joined = MakeGroup(text, {{1, 1, NewLine::None}, {3, 3, NewLine::LineFeed}});
  StringLineGroup::Iterator noEnding(joined);
  // Three characters come out: x, y and the last line's ending. The carriage return at byte 2 of
  // the text belongs to neither line and is not delivered.
  EXPECT_EQ(noEnding.End, 2);
  EXPECT_EQ(noEnding.PeekChar(1), 'y');
  EXPECT_EQ(Drain(noEnding), "xy\n");

  StringLineGroup nothing(4);
  StringLineGroup::Iterator empty(nothing);
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(empty.CurrentChar(), '\0');
  EXPECT_EQ(empty.PeekChar(1), '\0');
}

TEST(StringLineGroup, IteratorTrimStart) {
  const std::string text =
      " \r\n\xC2\xA0"
      "a";
  StringLineGroup group =
      MakeGroup(text, {{0, 0, NewLine::CarriageReturnLineFeed}, {3, 5, NewLine::None}});
  StringLineGroup::Iterator it(group);
  // The iterator did move, past the space, the line ending and U+00A0, so false does not mean that
  // nothing was skipped.
  EXPECT_FALSE(it.TrimStart());
  EXPECT_EQ(it.CurrentChar(), 'a');

  // Starts with a value that no count can have, so the check below shows that the call sets it.
  int newLines = -1;
  NewLine last = NewLine::None;
  StringLineGroup::Iterator counting(group);
  EXPECT_TRUE(CharIteratorHelper::SkipLinkSpacesAndCountNewLines(counting, newLines, last));
  // A carriage return and the line feed after it count as one line ending.
  EXPECT_EQ(newLines, 1);
  EXPECT_EQ(last, NewLine::CarriageReturnLineFeed);
  EXPECT_EQ(counting.CurrentChar(), '\xC2');  // U+00A0 parts nothing in a link: it stays

  const std::string endings = "x\r\n";
  // An empty line at offset 1, so the iterator begins on the carriage return and the call runs to
  // the very end.
  StringLineGroup withEnding = MakeGroup(endings, {{1, 0, NewLine::CarriageReturnLineFeed}});
  StringLineGroup::Iterator crlf(withEnding);
  EXPECT_TRUE(CharIteratorHelper::SkipLinkSpacesAndCountNewLines(crlf, newLines, last));
  EXPECT_EQ(newLines, 1);
  EXPECT_EQ(last, NewLine::CarriageReturnLineFeed);
  EXPECT_TRUE(crlf.IsEmpty());

  StringSlice slice(std::string_view("\n\n b"));
  EXPECT_TRUE(CharIteratorHelper::SkipLinkSpacesAndCountNewLines(slice, newLines, last));
  EXPECT_EQ(newLines, 2);
  EXPECT_EQ(slice.CurrentChar(), 'b');
  // Standing on b there is nothing to skip: the result is false, and the count is set to 0 instead
  // of keeping the 2.
  EXPECT_FALSE(CharIteratorHelper::SkipLinkSpacesAndCountNewLines(slice, newLines, last));
  EXPECT_EQ(newLines, 0);
}

TEST(StringLineGroup, RemainingRewritesTheGroupInPlace) {
  const std::string text = "abc\r\ndef\n";
  // Each case needs a fresh group, because Remaining changes the one its iterator was made from.
  auto make = [&text] {
    return MakeGroup(text, {{0, 2, NewLine::CarriageReturnLineFeed}, {5, 7, NewLine::LineFeed}});
  };
  {
    StringLineGroup group = make();
    StringLineGroup::Iterator it(group);
    StringLineGroup& rest = it.Remaining();
    EXPECT_EQ(&rest, &group);
    ASSERT_EQ(group.Count(), 2);
    EXPECT_EQ(group[0].ToString(), "abc");
    EXPECT_EQ(group[0].Column, 0);
  }
  {
    StringLineGroup group = make();
    StringLineGroup::Iterator it(group);
    it.NextChar();
    it.NextChar();
    it.Remaining();
    ASSERT_EQ(group.Count(), 2);
    EXPECT_EQ(group[0].ToString(), "c");
    // Two steps move the slice start and the column by 2 each, while the position stays where the
    // line began.
    EXPECT_EQ(group[0].Slice.Start, 2);
    EXPECT_EQ(group[0].Column, 2);
    EXPECT_EQ(group[0].Position, 0);
  }
  {
    // Standing on the '\r' of the first line's ending: that line is cut to nothing.
    StringLineGroup group = make();
    StringLineGroup::Iterator it(group);
    for (int i = 0; i < 3; ++i) it.NextChar();
    ASSERT_EQ(it.CurrentChar(), '\r');
    it.Remaining();
    // The first line still counts, because part of its ending has yet to be read.
    ASSERT_EQ(group.Count(), 2);
    EXPECT_TRUE(group[0].Slice.IsEmpty());
    EXPECT_EQ(group[1].ToString(), "def");
  }
  {
    // After the first line's '\n' the group starts with the next line.
    StringLineGroup group = make();
    StringLineGroup::Iterator it(group);
    for (int i = 0; i < 4; ++i) it.NextChar();
    ASSERT_EQ(it.CurrentChar(), '\n');
    it.Remaining();
    // Nothing of the first line is left to read once the iterator stands on the last character of
    // its ending, so the whole line goes.
    ASSERT_EQ(group.Count(), 1);
    EXPECT_EQ(group[0].ToString(), "def");
    EXPECT_TRUE(group.Lines()[1].Slice.IsEmpty());
  }
  {
    // On the last line's '\n', and at the end, nothing remains.
    for (int steps : {8, 9}) {
      // The text has nine characters, so 8 steps stand on the last one and 9 are past it.
      StringLineGroup group = make();
      StringLineGroup::Iterator it(group);
      for (int i = 0; i < steps; ++i) it.NextChar();
      it.Remaining();
      EXPECT_EQ(group.Count(), 0) << steps;
      EXPECT_TRUE(group.Lines()[0].Slice.IsEmpty());
      EXPECT_TRUE(group.Lines()[1].Slice.IsEmpty());
    }
  }
  {
    // The column moves by code points, the slice start by bytes.
    const std::string wide = "\xC3\xA9x";
    StringLineGroup group = MakeGroup(wide, {{0, 2, NewLine::None}});
    // The accented letter takes two bytes and the iterator steps by bytes, so two steps reach x:
    // start 2, but column 1.
    StringLineGroup::Iterator it(group);
    it.NextChar();
    it.NextChar();
    it.Remaining();
    EXPECT_EQ(group[0].Slice.Start, 2);
    EXPECT_EQ(group[0].Column, 1);
  }
}

#ifndef NDEBUG
// Built only without NDEBUG, as the check it expects is one of debug builds. EXPECT_DEATH runs the
// block in a child process and looks for the text in its error output, so the group is made inside
// the block.
TEST(StringLineGroupDeathTest, DoubleReleaseIsCaughtInDebugBuilds) {
  EXPECT_DEATH(
      {
        StringLineGroup group(4);
        group.Release();
        group.Release();
      },
      "released twice");
}
#endif

}  // namespace
}  // namespace ZarodorTests
