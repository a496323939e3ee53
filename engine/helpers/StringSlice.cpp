/*
 * Compares, searches, trims and copies the text between a slice's two inclusive indexes. Match and
 * IndexOf work out an absolute position in 64 bits, so a large offset cannot overflow, and raise
 * an index error when a non-empty range leaves the text. The white space scans stop at
 * LastReadable instead and never throw. Only TrimEnd changes the slice, and it moves just End.
 */
#include "engine/helpers/StringSlice.h"

#include <cstring>

namespace Zarodor::Helpers {

namespace {

// Bytes of multi-byte UTF-8 characters pass unchanged, so they must match exactly even when case
// is ignored.
constexpr char AsciiLower(char c) noexcept {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

bool EqualsIgnoreAsciiCase(const char* a, const char* b, std::size_t length) noexcept {
  for (std::size_t i = 0; i < length; ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

}  // namespace

bool StringSlice::Match(std::string_view text, int end, int offset) const {
  std::int64_t index = static_cast<std::int64_t>(Start) + offset;
  auto length = static_cast<std::int64_t>(text.size());
  // With index 3 and end 4 there is room for 4 - 3 + 1 = 2 bytes, so a longer text fails here
  // before the bounds check can throw.
  if (end - index + 1 < length) return false;
  if (length == 0) return true;
  if (index < 0 || index + length > static_cast<std::int64_t>(Text.size())) {
    ThrowHelper::ThrowIndexOutOfRangeException();
  }
  return std::memcmp(Text.data() + index, text.data(), text.size()) == 0;
}

int StringSlice::IndexOf(std::string_view text, int offset, bool ignoreCase) const {
  std::int64_t start = static_cast<std::int64_t>(Start) + offset;
  std::int64_t length = static_cast<std::int64_t>(End) - start + 1;
  // An empty range gives -1 even when the searched text is empty too.
  if (length <= 0) return -1;
  if (start < 0 || start + length > static_cast<std::int64_t>(Text.size())) {
    ThrowHelper::ThrowIndexOutOfRangeException();
  }
  std::string_view range =
      Text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
  if (!ignoreCase) {
    std::size_t found = range.find(text);
    // The hit is relative to the range, so start is added back: range start 3 and hit 2 give 5.
    return found == std::string_view::npos ? -1 : static_cast<int>(start + found);
  }
  if (text.size() > range.size()) return -1;
  for (std::size_t i = 0; i + text.size() <= range.size(); ++i) {
    if (EqualsIgnoreAsciiCase(range.data() + i, text.data(), text.size())) {
      return static_cast<int>(start + static_cast<std::int64_t>(i));
    }
  }
  return -1;
}

bool StringSlice::SkipSpacesToEndOfLineOrEndOfDocument() const noexcept {
  const int stop = LastReadable();
  int i = Start < 0 ? 0 : Start;
  while (i <= stop) {
    char c = Text[static_cast<std::size_t>(i)];
    // Tested before white space, so the scan ends at the first line ending and does not run on
    // into the next line.
    if (c == '\n' || c == '\r') return true;
    int length = CharHelper::WhitespaceLengthAt(Text.substr(0, static_cast<std::size_t>(stop) + 1),
                                                static_cast<std::size_t>(i));
    if (length == 0) return false;
    i += length;
  }
  return true;
}

bool StringSlice::TrimEnd() noexcept {
  int end = End;
  if (Start >= 0 && end >= Start && static_cast<std::size_t>(end) < Text.size()) {
    std::string_view slice =
        Text.substr(static_cast<std::size_t>(Start), static_cast<std::size_t>(end - Start + 1));
    std::size_t index = slice.size();
    for (;;) {
      int length = CharHelper::WhitespaceLengthBefore(slice, index);
      if (length == 0) break;
      index -= static_cast<std::size_t>(length);
    }
    // The index is now the number of bytes kept. With Start 2 and 3 bytes kept, End becomes 4;
    // with none kept it becomes Start - 1, an empty slice.
    end = Start + static_cast<int>(index) - 1;
  }
  End = end;
  return Start > End;
}

bool StringSlice::IsEmptyOrWhitespace() const noexcept {
  const int stop = LastReadable();
  int i = Start < 0 ? 0 : Start;
  std::string_view readable = Text.substr(0, stop < 0 ? 0 : static_cast<std::size_t>(stop) + 1);
  while (i <= stop) {
    int length = CharHelper::WhitespaceLengthAt(readable, static_cast<std::size_t>(i));
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string StringSlice::ToString() const {
  // Comes before the range check, so an empty slice gives "" whatever its indexes are.
  if (Text.data() == nullptr || Start > End) return std::string();
  if (Start < 0 || static_cast<std::size_t>(End) >= Text.size()) {
    ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument::length,
                                                  ExceptionReason::InvalidOffsetLength);
  }
  return std::string(
      Text.substr(static_cast<std::size_t>(Start), static_cast<std::size_t>(End - Start + 1)));
}

}  // namespace Zarodor::Helpers
