#pragma once

// The lines of one leaf block, kept in an array from the document's arena (which takes it back
// for the next array of that size) or, for a group without an arena, rented from a shared pool.
// Once the block is complete, ShrinkToFit moves the lines into an array of their exact size from
// the arena and gives the larger one back for the next block. A group owns its array: it is
// move-only, gives the array back on Release (or when destroyed), and an Iterator only views it,
// so no two owners ever give one array back. A group with an arena holds only that arena's
// arrays, so it may be dropped without its destructor when the arena goes.

#include <cstdint>
#include <vector>

#include "engine/helpers/Arena.h"
#include "engine/helpers/CustomArrayPool.h"
#include "engine/helpers/ICharIterator.h"
#include "engine/helpers/SizeIs.h"
#include "engine/helpers/StringLine.h"
#include "engine/helpers/StringSlice.h"
#include "engine/helpers/ThrowHelper.h"

namespace Zarodor::Helpers {

class StringLineGroup {
 public:
  // Where one line landed in the text joined by ToSlice.
  struct LineOffset {
    // The line's Position (source offset of the source line's first character).
    int LinePosition = 0;
    // The line's Column.
    int Column = 0;
    // Slice.Start - Position: the bytes of the source line before the block's text.
    int Offset = 0;
    // Index of the line's first character in the joined text.
    int Start = 0;
    // Index one past the line's last character in the joined text.
    int End = 0;
  };

  class Iterator;

  // The shared pool of line arrays: 512 arrays of 4 lines, 386 of 8, 128 of 16, 64 of 32.
  static CustomArrayPool<StringLine>& LinePool();

  // A group without an array; the first Add rents one of 4 lines.
  StringLineGroup() noexcept = default;
  // Takes an array of `capacity` lines, or of at least 8 when `processInlines` is set, from
  // `arena` when given (the group must then not outlive it), else from the pool or the heap. A
  // capacity <= 0 raises ArgumentOutOfRangeException ("capacity").
  explicit StringLineGroup(int capacity, bool processInlines = false, Arena* arena = nullptr);

  StringLineGroup(const StringLineGroup&) = delete;
  StringLineGroup& operator=(const StringLineGroup&) = delete;
  StringLineGroup(StringLineGroup&& other) noexcept;
  // A group with an arena keeps it: lines moved in from elsewhere are copied into an array of
  // that arena, and `other`'s array goes back where it came from.
  StringLineGroup& operator=(StringLineGroup&& other);
  ~StringLineGroup() { ReturnArray(); }

  // Gives a group without an array its first one, as the constructor with the same arguments
  // would, but in place; an arena the group is already bound to stays its arena.
  void StartArray(int capacity, bool processInlines, Arena* arena);

  // Makes later arrays of a group that has neither an array nor an arena come from `arena`.
  void BindArena(Arena& arena) noexcept {
    if (GetArena() == nullptr && lines_ == nullptr) SetArena(&arena);
  }

  // Number of lines in use; -1 after Release.
  int Count() const noexcept { return count_; }
  // Length of the array (0 without one).
  int Capacity() const noexcept { return capacity_; }
  // The array (Capacity() slots, the first Count() in use); null after Release.
  StringLine* Lines() noexcept { return lines_; }
  const StringLine* Lines() const noexcept { return lines_; }

  StringLine& operator[](int index) {
    if (static_cast<unsigned>(index) >= static_cast<unsigned>(capacity_)) [[unlikely]] {
      ThrowHelper::ThrowIndexOutOfRangeException();
    }
    return lines_[static_cast<std::size_t>(index)];
  }
  const StringLine& operator[](int index) const {
    return const_cast<StringLineGroup&>(*this)[index];
  }

  // The lines in use.
  StringLine* begin() noexcept { return lines_; }
  StringLine* end() noexcept { return lines_ + (count_ > 0 ? count_ : 0); }
  const StringLine* begin() const noexcept { return lines_; }
  const StringLine* end() const noexcept { return lines_ + (count_ > 0 ? count_ : 0); }

  void Add(const StringLine& line) {
    if (count_ == capacity_) IncreaseCapacity();
    lines_[static_cast<std::size_t>(count_++)] = line;
  }
  // True when the group has an array with a free slot (false after Release).
  bool HasRoom() const noexcept {
    return static_cast<unsigned>(count_) < static_cast<unsigned>(capacity_);
  }
  // Add for a group that HasRoom, of the line with these fields (written in place).
  void AddToRoom(int line, int position, int column, NewLine newLine,
                 const StringSlice& slice) noexcept {
    StringLine& slot = lines_[static_cast<std::size_t>(count_++)];
    slot.Line = line;
    slot.Position = position;
    slot.Column = column;
    slot.NewLine = newLine;
    slot.Slice = slice;
  }
  // Adds a line made from the slice alone (Line, Position, Column 0; the slice's ending).
  void Add(const StringSlice& slice) { Add(StringLine(slice)); }

  // Moves the lines into a rented array twice as long (from an exact-size array: the next
  // standard size) and gives the old one back.
  void IncreaseCapacity();
  // Moves the lines into an array of exactly Count() lines from the arena and gives the old one
  // back, when that makes the group smaller; nothing happens for a group without an arena, an
  // empty or released one, or one whose array is longer than `ShrinkLimit` lines. The group stays
  // fully usable: a later Add grows it again.
  void ShrinkToFit();

  // The longest array ShrinkToFit replaces. The given-back array serves the next leaf that grows
  // as far; one longer than this rarely finds such a leaf, so its copy would only add to the
  // memory (a leaf of a million lines would hold half as much again).
  static constexpr int ShrinkLimit = 1024;
  // Removes the line at `index` (below Count), moving the later lines down.
  void RemoveAt(int index);
  // Removes the first n lines.
  void RemoveStartRange(int n);
  // Trims the slice of every line; empty lines stay.
  void Trim() noexcept;

  // The lines as one slice: for one line its own slice; for more, a text joined in `arena`
  // with each line's ending between the lines (not after the last). When `lineOffsets` is
  // given, one record per line is appended to it.
  StringSlice ToSlice(Arena& arena, std::vector<LineOffset>* lineOffsets = nullptr) const;

  // Gives the array back to the pool; the group must not be used afterwards (Count() is -1).
  void Release() noexcept;

 private:
  friend class Iterator;

  // Where an array came from, so it goes back there.
  enum class Origin : unsigned char {
    Pool,        // the shared pool (or the heap, when the pool had no slot)
    Arena,       // the arena's recycle lists
    ArenaExact,  // the arena, at an exact size that no recycle list takes: never given back
  };

  // An array of `capacity` value-initialised or cleared lines; sets the origin.
  StringLine* RentArray(int capacity);
  // An array of `capacity` lines from the arena, never given back, holding the first `count`
  // of `lines`.
  StringLine* ExactArray(const StringLine* lines, int count, int capacity);
  // Gives `lines` (of `capacity` lines, from `origin`) back where it came from.
  void GiveBack(StringLine* lines, int capacity, Origin origin) noexcept;
  void ReturnArray() noexcept;
  void ClearSlots(int from, int to) noexcept;

  // The arena, or null; a group is never moved to another one.
  Arena* GetArena() const noexcept { return reinterpret_cast<Arena*>(arenaWord_ & ~OriginMask); }
  void SetArena(Arena* arena) noexcept {
    arenaWord_ = reinterpret_cast<std::uintptr_t>(arena) | (arenaWord_ & OriginMask);
  }
  // Where the array came from (Pool without an array).
  Origin GetOrigin() const noexcept { return static_cast<Origin>(arenaWord_ & OriginMask); }
  void SetOrigin(Origin origin) noexcept {
    arenaWord_ = (arenaWord_ & ~OriginMask) | static_cast<std::uintptr_t>(origin);
  }

  static constexpr std::uintptr_t OriginMask = 3;
  static_assert(alignof(Arena) > OriginMask);

  StringLine* lines_ = nullptr;
  // The arena with the array's Origin in its two low bits: every leaf block holds a group, and
  // the word saved keeps the group at three words.
  std::uintptr_t arenaWord_ = 0;
  int capacity_ = 0;
  int count_ = 0;
};

static_assert(SizeIs<sizeof(StringLineGroup), 24>());

// Reads the lines of a group in place as one character stream in which each line's ending
// (from its slice's NewLine) is delivered as characters. Views the group without owning it; a
// copy of an iterator is an independent cursor over the same group.
class StringLineGroup::Iterator {
 public:
  // Position of the current character inside the current line's slice; -1 before the line.
  int Offset = -1;
  // Global index of the current character in the stream.
  int Start = -1;
  // Global index of the last character of the stream.
  int End = -1;
  // Index of the current line.
  int SliceIndex = 0;

  // Stands on the first character of the stream ('\0' and empty for an empty group).
  explicit Iterator(StringLineGroup& lines);

  char CurrentChar() const noexcept { return currentChar_; }
  bool IsEmpty() const noexcept { return Start > End; }

  char NextChar() {
    if (++Start > End) [[unlikely]] {
      return EndOfStream();
    }
    int index = currentSlice_.Start + ++Offset;
    if (index <= currentSlice_.End && static_cast<std::size_t>(static_cast<unsigned>(index)) <
                                          currentSlice_.Text.size()) [[likely]] {
      return currentChar_ = currentSlice_.Text[static_cast<std::size_t>(index)];
    }
    return NextCharAtLineEnd();
  }

  // The character n positions ahead (line endings included), '\0' past the end. A negative n
  // raises ArgumentOutOfRangeException ("offset").
  char PeekChar(int n = 1) const;

  // Skips white space (line endings included); true when the stream is used up.
  bool TrimStart();

  // Cuts the consumed part off the viewed group in place (the lines before the current one
  // are removed, the current one starts at the current character) and returns the group. The
  // iterator must not be used afterwards.
  StringLineGroup& Remaining();

 private:
  char EndOfStream() noexcept;
  char NextCharAtLineEnd() noexcept;
  void MoveToNextLine() noexcept;

  StringLineGroup* lines_;
  StringSlice currentSlice_;
  char currentChar_ = '\0';
};

static_assert(ICharIterator<StringLineGroup::Iterator>);

}  // namespace Zarodor::Helpers
