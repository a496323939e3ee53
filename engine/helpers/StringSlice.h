#pragma once

// A view of part of a text: the text, the first and the last index (inclusive) and the line
// ending that followed the text in the source. The slice never owns its text; the text must
// outlive every slice over it. Reading past the end yields '\0', which every scanner treats as
// the end of input. Indexes are byte offsets into the UTF-8 text. A slice takes 21 bytes (its
// text is a `CompactStringView`, and its fields are byte-aligned), so that a node can place it
// in the padding at the end of its base class.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/helpers/CharHelper.h"
#include "engine/helpers/CompactStringView.h"
#include "engine/helpers/ICharIterator.h"
#include "engine/helpers/NewLine.h"
#include "engine/helpers/SizeIs.h"
#include "engine/helpers/ThrowHelper.h"

namespace Zarodor::Helpers {

struct StringSlice {
  // The viewed text; a null text is a view whose data() is nullptr.
  CompactStringView Text;
  // Start and End are packed, so they may sit at an odd address: a reference must never bind to
  // them (copy them first, as in `std::min(int{slice.End}, n)`; `LastReadable` bounds a scan).
  // Index of the first character of the slice.
  int Start __attribute__((packed)) = 0;
  // Index of the last character of the slice, inclusive.
  int End __attribute__((packed)) = -1;
  // The ending that followed the viewed text in the source.
  Zarodor::Helpers::NewLine NewLine = Zarodor::Helpers::NewLine::None;

  // ("", 0, -1, None).
  static const StringSlice Empty;

  // A null, empty slice.
  constexpr StringSlice() noexcept = default;

  // The whole text; a null text gives an empty slice (End = -1).
  constexpr explicit StringSlice(std::string_view text) noexcept
      : Text(text), Start(0), End(static_cast<int>(text.size()) - 1) {}

  // The indexes are stored unchanged, without any check.
  constexpr StringSlice(
      std::string_view text, int start, int end,
      Zarodor::Helpers::NewLine newLine = Zarodor::Helpers::NewLine::None) noexcept
      : Text(text), Start(start), End(end), NewLine(newLine) {}

  constexpr int Length() const noexcept { return End - Start + 1; }
  constexpr bool IsEmpty() const noexcept { return Start > End; }

  // --- Character access (never allocates) ------------------------------------------------------

  char CurrentChar() const {
    int start = Start;
    return start <= End ? At(start) : '\0';
  }

  // Moves to the next character and returns it; '\0' (and an empty slice) at the end.
  char NextChar() {
    int start = Start;
    if (start >= End) {
      Start = End + 1;
      return '\0';
    }
    Start = ++start;
    return At(start);
  }

  // The character n positions after Start when it lies inside the slice, else '\0'.
  char PeekChar(int n = 1) const {
    std::int64_t index = static_cast<std::int64_t>(Start) + n;
    return (n >= 0 && index <= End) ? At(static_cast<int>(index)) : '\0';
  }

  // The character at Start + n anywhere in Text (n may be negative to look before the slice),
  // else '\0'.
  char PeekCharExtra(int n) const noexcept {
    std::int64_t index = static_cast<std::int64_t>(Start) + n;
    return (index >= 0 && static_cast<std::uint64_t>(index) < Text.size())
               ? Text[static_cast<std::size_t>(index)]
               : '\0';
  }

  // Skips the run of `c` at the start; returns its length.
  int CountAndSkipChar(char c) noexcept {
    int start = Start;
    const int stop = LastReadable();
    if (start < 0) return 0;
    while (start <= stop && Text[static_cast<std::size_t>(start)] == c) ++start;
    int count = start - Start;
    Start = start;
    return count;
  }

  // The characters Start..End; empty when the slice is empty, Text is null or the range
  // passes the end of Text.
  std::string_view AsSpan() const noexcept {
    if (Start > End || Start < 0 || static_cast<std::size_t>(End) >= Text.size()) return {};
    // The range is inside Text now: no further check (substr would check and clamp again).
    return std::string_view(Text.data() + Start, static_cast<std::size_t>(End - Start + 1));
  }

  // --- Further operations ----------------------------------------------------------------------

  // True when `text` occurs at Start + offset and its last character lies at or before the
  // absolute index `end`. Ordinal; the slice does not move.
  bool Match(std::string_view text, int end, int offset) const;
  // As above, bounded by End.
  bool Match(std::string_view text, int offset = 0) const { return Match(text, End, offset); }

  // The absolute index of the first occurrence of `text` between Start + offset and End, or
  // -1. `ignoreCase` folds ASCII letters.
  int IndexOf(std::string_view text, int offset = 0, bool ignoreCase = false) const;

  // True when only white space lies between Start and the first line ending (or the end).
  bool SkipSpacesToEndOfLineOrEndOfDocument() const noexcept;

  // Skips white space at the start; true when the slice is now empty.
  bool TrimStart() noexcept {
    int start = Start;
    const int stop = LastReadable();
    if (start < 0) return Start > End;
    while (start <= stop) {
      auto c = static_cast<unsigned char>(Text[static_cast<std::size_t>(start)]);
      if (c < 0x80) {
        if (!CharHelper::IsWhitespace(static_cast<char>(c))) break;
        ++start;
        continue;
      }
      int length = CharHelper::RareWhitespaceLength(
          Text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(stop - start + 1)));
      if (length == 0) break;
      start += length;
    }
    Start = start;
    return Start > End;
  }

  // As TrimStart; `count` receives the number of bytes skipped.
  void TrimStart(int& count) noexcept {
    int start = Start;
    TrimStart();
    count = Start - start;
  }

  // Drops white space at the end; true when the slice is now empty.
  bool TrimEnd() noexcept;

  void Trim() noexcept {
    TrimStart();
    TrimEnd();
  }

  /// Skips the spaces and tabs at the start; other white space (U+00A0, U+3000) stays as text.
  void TrimStartSpacesAndTabs() noexcept {
    if (Start < 0) return;
    const int stop = LastReadable();
    while (Start <= stop && CharHelper::IsSpaceOrTab(Text[static_cast<std::size_t>(Start)])) {
      ++Start;
    }
  }

  /// Drops the spaces and tabs at the end; other white space stays as text.
  void TrimEndSpacesAndTabs() noexcept {
    if (Start < 0 || End < 0 || static_cast<std::size_t>(End) >= Text.size()) return;
    while (End >= Start && CharHelper::IsSpaceOrTab(Text[static_cast<std::size_t>(End)])) --End;
  }

  // The last index that is both inside the slice and inside Text: where a scan by index stops.
  constexpr int LastReadable() const noexcept {
    int last = static_cast<int>(Text.size()) - 1;
    return End < last ? End : last;
  }

  // True when every character of the slice is white space (an empty slice included).
  bool IsEmptyOrWhitespace() const noexcept;

  // Whether the index ranges of two non-empty slices overlap (the texts are not compared).
  constexpr bool Overlaps(const StringSlice& other) const noexcept {
    if (IsEmpty() || other.IsEmpty()) return false;
    return other.End >= Start && End >= other.Start;
  }

  // A copy of the characters; "" when Text is null or the slice is empty.
  std::string ToString() const;

 private:
  // Text[index], or an index error when the slice's indexes lie outside Text.
  char At(int index) const {
    if (static_cast<std::size_t>(static_cast<unsigned>(index)) >= Text.size()) [[unlikely]] {
      ThrowHelper::ThrowIndexOutOfRangeException();
    }
    return Text[static_cast<std::size_t>(index)];
  }
};

inline constexpr StringSlice StringSlice::Empty{std::string_view(""), 0, -1};

static_assert(ICharIterator<StringSlice>);
static_assert(SizeIs<sizeof(StringSlice), 21>() && alignof(StringSlice) == 1);

}  // namespace Zarodor::Helpers
