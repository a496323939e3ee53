/*
 * Stores the source lines of a block in one growable array and reads them back either as a single
 * joined slice or character by character through an iterator. The array comes from a shared pool
 * or, once the group has an arena, from that arena; an origin kept beside it tells which route
 * gives it back. Growing, shrinking, moving and releasing therefore all keep pointer, capacity and
 * origin in step. Removal resets the slots it vacates, and a released group has a count of -1. The
 * iterator works on the group itself, so its Remaining call edits the stored lines.
 */
#include "engine/helpers/StringLineGroup.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

namespace Zarodor::Helpers {

namespace {

// The explicit 0 makes an empty slice count for nothing, whatever its Start and End are, in the
// sums of ToSlice and the iterator.
int SliceLength(const StringSlice& slice) noexcept { return slice.IsEmpty() ? 0 : slice.Length(); }

// Empty lines to copy into new arrays: slots are then filled four at a time by fixed-size copies
// instead of one by one.
constexpr StringLine EmptyLines[4]{};

// Fills `count` raw slots with empty lines.
void InitialiseSlots(StringLine* slots, int count) noexcept {
  // The slots may be raw arena memory, so whole lines are written as bytes, which only a trivially
  // copyable type allows. For 7 slots the loop copies one block of four and the last 3 are
  // constructed singly.
  static_assert(std::is_trivially_copyable_v<StringLine>);
  for (; count >= 4; count -= 4, slots += 4) {
    std::memcpy(static_cast<void*>(slots), EmptyLines, sizeof(EmptyLines));
  }
  if (count > 0) std::uninitialized_value_construct_n(slots, count);
}

// Copies `lines` lines as bytes; a fixed size is copied inline.
template <int lines>
void CopyFixed(StringLine* to, const StringLine* from) noexcept {
  std::memcpy(static_cast<void*>(to), from, sizeof(StringLine) * lines);
}

// Copies `count` lines into raw slots. Most leaves hold a few lines: those are copied inline,
// without a call.
void CopyLines(StringLine* to, const StringLine* from, int count) noexcept {
  switch (count) {
    case 0:
      return;
    case 1:
      return CopyFixed<1>(to, from);
    case 2:
      return CopyFixed<2>(to, from);
    case 3:
      return CopyFixed<3>(to, from);
    default:
      std::memcpy(static_cast<void*>(to), from,
                  sizeof(StringLine) * static_cast<std::size_t>(count));
  }
}

}  // namespace

// One pool serves all groups. It is built on the first call, and the language runs that
// initialisation once even when several threads arrive together.
CustomArrayPool<StringLine>& StringLineGroup::LinePool() {
  static CustomArrayPool<StringLine> pool(512, 386, 128, 64);
  return pool;
}

StringLineGroup::StringLineGroup(int capacity, bool processInlines, Arena* arena) {
  StartArray(capacity, processInlines, arena);
}

// Overwrites the array pointer without giving anything back, so the group must hold no array here.
// An arena the group already has wins over the argument, and it must be set before RentArray,
// which chooses its source by it. With processInlines a capacity of 3 becomes 8.
void StringLineGroup::StartArray(int capacity, bool processInlines, Arena* arena) {
  if (capacity <= 0) ThrowHelper::ArgumentOutOfRangeException("capacity");
  if (processInlines && capacity < 8) capacity = 8;
  if (GetArena() == nullptr) SetArena(arena);
  lines_ = RentArray(capacity);
  capacity_ = capacity;
  count_ = 0;
}

// The source keeps its arena but is left with no array, count 0 and a pool origin, so it can be
// filled again.
StringLineGroup::StringLineGroup(StringLineGroup&& other) noexcept
    : lines_(std::exchange(other.lines_, nullptr)),
      arenaWord_(other.arenaWord_),
      capacity_(std::exchange(other.capacity_, 0)),
      count_(std::exchange(other.count_, 0)) {
  other.SetOrigin(Origin::Pool);
}

StringLineGroup& StringLineGroup::operator=(StringLineGroup&& other) {
  if (this == &other) return *this;
  // Must come before count_ changes, because ReturnArray clears as many slots as count_ says. The
  // self-assignment test above keeps it from giving away the very array that is to be moved.
  ReturnArray();
  if (GetArena() != nullptr && other.lines_ != nullptr && other.GetArena() != GetArena()) {
    // Keep to this arena's arrays, so the group never needs its destructor there.
    count_ = other.count_;
    // At least one slot is allocated, so a source with 0 lines still gives a non-null array of
    // capacity 1.
    capacity_ = std::max(count_, 1);
    lines_ = ExactArray(other.lines_, count_, capacity_);
    SetOrigin(Origin::ArenaExact);
    // Release runs after the copy, since it gives up the array just read. It leaves the count at
    // -1, which the next line turns back into an empty, usable group.
    other.Release();
    other.count_ = 0;
    return *this;
  }
  if (GetArena() == nullptr) SetArena(other.GetArena());
  lines_ = std::exchange(other.lines_, nullptr);
  // The origin has to travel with the array: GiveBack later relies on it to choose between the
  // pool and the arena.
  SetOrigin(other.GetOrigin());
  other.SetOrigin(Origin::Pool);
  capacity_ = std::exchange(other.capacity_, 0);
  count_ = std::exchange(other.count_, 0);
  return *this;
}

// Needs an arena and a capacity of at least count. The array is a plain arena allocation, not a
// recyclable one, so GiveBack leaves it alone.
StringLine* StringLineGroup::ExactArray(const StringLine* lines, int count, int capacity) {
  static_assert(std::is_trivially_copyable_v<StringLine>);
  void* memory = GetArena()->Allocate(sizeof(StringLine) * static_cast<std::size_t>(capacity),
                                      alignof(StringLine));
  // Trivially copyable lines are copied as bytes; only the slots past them are initialised.
  auto* exact = static_cast<StringLine*>(memory);
  CopyLines(exact, lines, count);
  InitialiseSlots(exact + count, capacity - count);
  return exact;
}

// Also sets the group's origin, so a caller that still holds an old array must read the old origin
// first. When the pool has nothing to lend, a heap array is made under the same pool origin and is
// offered to the pool on return.
StringLine* StringLineGroup::RentArray(int capacity) {
  static_assert(std::is_trivially_destructible_v<StringLine>);
  Arena* const arena = GetArena();
  if (arena == nullptr) {
    SetOrigin(Origin::Pool);
    if (auto pooled = LinePool().TryRent(capacity)) return pooled.release();
    return std::make_unique<StringLine[]>(static_cast<std::size_t>(capacity)).release();
  }
  SetOrigin(Origin::Arena);
  void* memory = arena->AllocateRecyclable(sizeof(StringLine) * static_cast<std::size_t>(capacity));
  auto* lines = static_cast<StringLine*>(memory);
  InitialiseSlots(lines, capacity);
  return lines;
}

// The capacity must be the one the array was obtained with, as the recycled byte size is computed
// from it. The origin is a parameter because the group's own may already describe a newer array.
void StringLineGroup::GiveBack(StringLine* lines, int capacity, Origin origin) noexcept {
  switch (origin) {
    case Origin::Pool:
      LinePool().Return(CustomArrayPool<StringLine>::Array(lines), capacity);
      break;
    case Origin::Arena:
      GetArena()->Recycle(lines, sizeof(StringLine) * static_cast<std::size_t>(capacity));
      break;
    case Origin::ArenaExact:
      break;
  }
}

void StringLineGroup::ClearSlots(int from, int to) noexcept {
  if (lines_ == nullptr || from >= to) return;
  std::fill(lines_ + from, lines_ + to, StringLine());
}

// Clearing the first count_ slots is enough because RemoveAt and RemoveStartRange reset what they
// vacate. It has to happen while lines_ still points to the array.
void StringLineGroup::ReturnArray() noexcept {
  if (lines_ == nullptr) return;
  // Only a pooled array is seen again by other documents; the arena's are re-initialised.
  if (GetOrigin() == Origin::Pool) ClearSlots(0, count_);
  GiveBack(std::exchange(lines_, nullptr), capacity_, GetOrigin());
  capacity_ = 0;
}

void StringLineGroup::IncreaseCapacity() {
  assert(count_ >= 0 && "line group used after Release");
  // An exact-size array grows to the next standard size, which the pool and the recycle lists
  // take.
  int newCapacity = capacity_ * 2;
  // An empty group starts at 4 and a standard array doubles. An exact array of 5 goes to
  // bit_ceil(6) = 8, one of 4 to bit_ceil(5) = 8, and one of 1 is lifted from 2 to 4.
  if (capacity_ == 0) {
    newCapacity = 4;
  } else if (GetOrigin() == Origin::ArenaExact) {
    newCapacity =
        std::max(4, static_cast<int>(std::bit_ceil(static_cast<unsigned>(capacity_) + 1)));
  }
  StringLine* const oldLines = lines_;
  // Read before the new array is obtained, since both branches below overwrite the group's origin.
  const Origin oldOrigin = GetOrigin();
  StringLine* newLines;
  if (Arena* arena = GetArena(); arena != nullptr && oldLines != nullptr) {
    // The lines fill the first slots of the new array: only the rest needs initialising.
    newLines = static_cast<StringLine*>(
        arena->AllocateRecyclable(sizeof(StringLine) * static_cast<std::size_t>(newCapacity)));
    CopyLines(newLines, oldLines, count_);
    InitialiseSlots(newLines + count_, newCapacity - count_);
    SetOrigin(Origin::Arena);
  } else {
    newLines = RentArray(newCapacity);
    if (oldLines != nullptr) std::move(oldLines, oldLines + count_, newLines);
  }
  if (oldLines != nullptr) {
    // lines_ still points to the old array here, which is what ClearSlots works on; the new
    // pointer and capacity are stored only after the old array is given back.
    if (oldOrigin == Origin::Pool) ClearSlots(0, count_);
    GiveBack(oldLines, capacity_, oldOrigin);
  }
  lines_ = newLines;
  capacity_ = newCapacity;
}

// Swaps a partly filled array for one of exactly count_ slots so that the larger one can be
// recycled: 3 lines in 8 slots move to a 3-slot array. Without an arena nothing changes. A later
// IncreaseCapacity would take that group from 3 to 4.
void StringLineGroup::ShrinkToFit() {
  if (GetArena() == nullptr || lines_ == nullptr || count_ <= 0 || count_ >= capacity_ ||
      capacity_ > ShrinkLimit) {
    return;
  }
  StringLine* const oldLines = lines_;
  const Origin oldOrigin = GetOrigin();
  lines_ = ExactArray(oldLines, count_, count_);
  SetOrigin(Origin::ArenaExact);
  // Filled directly rather than through ClearSlots, because lines_ already points to the new
  // array.
  if (oldOrigin == Origin::Pool) std::fill(oldLines, oldLines + count_, StringLine());
  GiveBack(oldLines, capacity_, oldOrigin);
  capacity_ = count_;
}

void StringLineGroup::RemoveAt(int index) {
  if (index < 0 || index >= count_) ThrowHelper::ThrowIndexOutOfRangeException();
  std::move(lines_ + index + 1, lines_ + count_, lines_ + index);
  // The shift leaves a second copy of the last line in this slot; resetting it keeps the slots
  // past the count empty.
  lines_[static_cast<std::size_t>(count_ - 1)] = StringLine();
  --count_;
}

void StringLineGroup::RemoveStartRange(int n) {
  if (n < 0 || n > count_) ThrowHelper::ThrowIndexOutOfRangeException();
  if (n == 0) return;
  int oldCount = count_;
  count_ -= n;
  std::move(lines_ + n, lines_ + oldCount, lines_);
  ClearSlots(count_, oldCount);
}

// Changes only the slices; each line's Column and Position keep their values.
void StringLineGroup::Trim() noexcept {
  for (StringLine& line : *this) line.Slice.Trim();
}

// A single line is returned as its own slice without a copy, so its offsets refer to the source
// text. Several lines are joined in the arena and their offsets count from the start of the new
// buffer. "ab" with a line feed, then "cd", gives 5 characters with the ranges 0 to 2 and 3 to 5,
// ends exclusive. The last line's ending is left out.
StringSlice StringLineGroup::ToSlice(Arena& arena, std::vector<LineOffset>* lineOffsets) const {
  if (count_ <= 0) return StringSlice::Empty;
  if (count_ == 1) {
    const StringLine& line = lines_[0];
    if (lineOffsets != nullptr) {
      lineOffsets->push_back({line.Position, line.Column, line.Slice.Start - line.Position,
                              line.Slice.Start, line.Slice.End + 1});
    }
    return line.Slice;
  }
  if (lineOffsets != nullptr) {
    std::size_t needed = lineOffsets->size() + static_cast<std::size_t>(count_);
    if (lineOffsets->capacity() < needed) {
      // Doubling keeps growth geometric when the same vector is extended by many calls; reserving
      // just the needed size could reallocate on each of them.
      lineOffsets->reserve(std::max(needed, lineOffsets->capacity() * 2));
    }
  }
  std::size_t total = 0;
  for (int i = 0; i < count_; ++i) {
    if (i > 0) total += NewLineExtensions::AsString(lines_[i - 1].NewLine).size();
    total += static_cast<std::size_t>(SliceLength(lines_[i].Slice));
  }
  char* buffer = arena.AllocateChars(total);
  std::size_t length = 0;
  for (int i = 0; i < count_; ++i) {
    const StringLine& line = lines_[i];
    if (i > 0) {
      std::string_view ending = NewLineExtensions::AsString(lines_[i - 1].NewLine);
      std::memcpy(buffer + length, ending.data(), ending.size());
      length += ending.size();
    }
    int start = static_cast<int>(length);
    std::string_view text = line.Slice.AsSpan();
    if (!text.empty()) {
      std::memcpy(buffer + length, text.data(), text.size());
      length += text.size();
    }
    if (lineOffsets != nullptr) {
      lineOffsets->push_back({line.Position, line.Column, line.Slice.Start - line.Position, start,
                              static_cast<int>(length)});
    }
  }
  // AsSpan is empty for a slice that passes the end of its text; keep the text consistent.
  buffer[length] = '\0';
  std::string_view joined(buffer, length);
  // A slice's end is inclusive, so an empty join gets the range 0 to -1.
  return StringSlice(joined, 0, static_cast<int>(length) - 1);
}

// The -1 lets the asserts here and in IncreaseCapacity catch a second release or a later growth.
void StringLineGroup::Release() noexcept {
  assert(count_ >= 0 && "line group released twice");
  ReturnArray();
  count_ = -1;
}

// --- Iterator ------------------------------------------------------------------------------

StringLineGroup::Iterator::Iterator(StringLineGroup& lines) : lines_(&lines) {
  if (lines.lines_ == nullptr || lines.capacity_ == 0) {
    ThrowHelper::ThrowIndexOutOfRangeException();
  }
  // End is the index of the last character, hence the start at -1. "ab" with a line feed and "cd"
  // without an ending give -1 + 3 + 2 = 4. Unlike in ToSlice, endings come from the slices and the
  // last one counts.
  int end = -1;
  for (int i = 0; i < lines.count_; ++i) {
    const StringSlice& slice = lines.lines_[static_cast<std::size_t>(i)].Slice;
    end += SliceLength(slice) + NewLineExtensions::Length(slice.NewLine);
  }
  End = end;
  currentSlice_ = lines.lines_[0].Slice;
  NextChar();
}

char StringLineGroup::Iterator::EndOfStream() noexcept {
  currentChar_ = '\0';
  Start = End + 1;
  SliceIndex = lines_->count_;
  return '\0';
}

// Offset -1 stands just before the new line's first character. currentChar_ is untouched, so after
// a line feed the iterator still shows that character while SliceIndex already names the next
// line.
void StringLineGroup::Iterator::MoveToNextLine() noexcept {
  ++SliceIndex;
  Offset = -1;
  currentSlice_ = SliceIndex < lines_->count_
                      ? lines_->lines_[static_cast<std::size_t>(SliceIndex)].Slice
                      : StringSlice::Empty;
}

// Handles the positions past a line's text. A two-character ending takes two calls: for "ab" it
// gives '\r' at Offset 2 and stays on the line, then '\n' at Offset 3 and moves on. The loop
// repeats only to pass from a line without an ending to its successor, which may itself be empty.
char StringLineGroup::Iterator::NextCharAtLineEnd() noexcept {
  for (;;) {
    const int length = SliceLength(currentSlice_);
    const Zarodor::Helpers::NewLine newLine = currentSlice_.NewLine;
    if (Offset == length) {
      switch (newLine) {
        case NewLine::LineFeed:
          currentChar_ = '\n';
          MoveToNextLine();
          return currentChar_;
        case NewLine::CarriageReturn:
          currentChar_ = '\r';
          MoveToNextLine();
          return currentChar_;
        case NewLine::CarriageReturnLineFeed:
          currentChar_ = '\r';
          return currentChar_;
        default:
          // A line without an ending that is not the last: its successor follows directly,
          // as End counts no ending character for it.
          MoveToNextLine();
          if (SliceIndex >= lines_->count_) return EndOfStream();
          Offset = 0;
          break;
      }
    } else if (Offset == length + 1 && newLine == NewLine::CarriageReturnLineFeed) {
      currentChar_ = '\n';
      MoveToNextLine();
      return currentChar_;
    } else {
      // Only reachable for a slice whose range passes the end of its text.
      return EndOfStream();
    }
    int index = currentSlice_.Start + Offset;
    // The unsigned cast turns a negative index into a huge one, so a single comparison rejects
    // both sides.
    if (index <= currentSlice_.End &&
        static_cast<std::size_t>(static_cast<unsigned>(index)) < currentSlice_.Text.size()) {
      return currentChar_ = currentSlice_.Text[static_cast<std::size_t>(index)];
    }
  }
}

// Looks n characters past the current one without moving. From 'b' in "ab" plus "\r\n" followed by
// "c", Offset is 1: n = 1 leaves 0 after the text and gives '\r', n = 2 leaves 1 and gives '\n', n
// = 3 reaches 'c' in the next slice.
char StringLineGroup::Iterator::PeekChar(int n) const {
  if (n < 0) {
    ThrowHelper::ArgumentOutOfRangeException(
        "Negative offset are not supported for StringLineGroup", "offset");
  }
  if (n == 0) return currentChar_;
  // The sum is widened because Start + n could overflow an int; past this test Offset + n stays
  // small enough.
  if (static_cast<std::int64_t>(Start) + n > End) return '\0';
  int offset = Offset + n;
  int sliceIndex = SliceIndex;
  const StringSlice* slice = &currentSlice_;
  for (;;) {
    const int length = SliceLength(*slice);
    if (offset < length) return slice->Text[static_cast<std::size_t>(slice->Start + offset)];
    offset -= length;
    const Zarodor::Helpers::NewLine newLine = slice->NewLine;
    if (offset < NewLineExtensions::Length(newLine)) {
      return (newLine == NewLine::LineFeed || offset == 1) ? '\n' : '\r';
    }
    offset -= NewLineExtensions::Length(newLine);
    if (++sliceIndex >= lines_->count_) return '\0';
    slice = &lines_->lines_[static_cast<std::size_t>(sliceIndex)].Slice;
  }
}

bool StringLineGroup::Iterator::TrimStart() {
  for (;;) {
    int length = CharIteratorHelper::WhitespaceLengthAtCursor(*this);
    if (length == 0) break;
    for (int i = 0; i < length; ++i) NextChar();
  }
  return IsEmpty();
}

// Cuts the group down to what has not been read and returns that same group. The iterator's own
// position is not adjusted to the shifted lines, so it should not be read from afterwards.
StringLineGroup& StringLineGroup::Iterator::Remaining() {
  StringLineGroup& group = *lines_;
  if (IsEmpty()) {
    group.ClearSlots(0, group.capacity_);
    group.count_ = 0;
    return group;
  }
  group.RemoveStartRange(SliceIndex);
  // Offset is -1 when the current character is the ending of the line before; that ending is
  // dropped and the first remaining line stays whole.
  if (group.count_ > 0 && Offset > 0) {
    StringLine& first = group.lines_[0];
    const std::string_view text = first.Slice.Text;
    // Clamped because substr throws when its start lies past the end of the text.
    const auto from =
        std::min(static_cast<std::size_t>(std::max(int{first.Slice.Start}, 0)), text.size());
    std::string_view consumed = text.substr(from, static_cast<std::size_t>(Offset));
    // Start moves by bytes and Column by code points: passing one two-byte character adds 2 to
    // Start and 1 to Column.
    first.Slice.Start += Offset;
    // Columns count code points, not bytes.
    first.Column += static_cast<int>(CharHelper::CountCodePoints(consumed));
  }
  return group;
}

}  // namespace Zarodor::Helpers
