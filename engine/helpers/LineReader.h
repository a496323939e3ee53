#pragma once

#include <climits>
#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/helpers/StringSlice.h"

namespace Zarodor::Helpers {

// Cuts a whole text into lines without copying. Moves only forward; after the end it keeps
// returning the end slice, whose Text is null. Inline: the parse calls it once per line.
struct LineReader {
  // The whole source.
  std::string_view Text;
  // Index of the first character of the next line.
  int Position = 0;

  /// The longest text the engine reads: offsets into a text are signed 32-bit, so a text must
  /// stay below 2 GiB.
  static constexpr std::size_t MaxTextLength = INT_MAX;

  /// Raises ArgumentOutOfRangeException "text" when a text of `length` bytes is longer than
  /// `MaxTextLength`; callers ask before they make anything for the text.
  static void CheckTextLength(std::size_t length) {
    if (length > MaxTextLength) [[unlikely]]
      TextTooLong();
  }

  explicit LineReader(std::string_view text) noexcept : Text(text) {}

  // The next line with its ending ("\n", "\r\n" or a lone "\r"), or, at the end, a slice whose
  // Text is null (Text.data() == nullptr). A final line ending produces no empty last line.
  StringSlice ReadLine() noexcept {
    const auto length = static_cast<int>(Text.size());
    if (static_cast<unsigned>(Position) >= static_cast<unsigned>(length)) [[unlikely]] {
      StringSlice end(std::string_view(), Position, length - 1);
      Position = INT_MAX;
      return end;
    }
    const std::size_t found = FindLineEnding(Text, static_cast<std::size_t>(Position));
    if (found == Text.size()) [[unlikely]] {
      StringSlice line(Text, Position, length - 1);
      Position = INT_MAX;
      return line;
    }
    const int index = static_cast<int>(found);
    Zarodor::Helpers::NewLine newLine;
    int next;
    if (Text[found] == '\n') [[likely]] {
      newLine = NewLine::LineFeed;
      next = index + 1;
    } else if (found + 1 < Text.size() && Text[found + 1] == '\n') {
      newLine = NewLine::CarriageReturnLineFeed;
      next = index + 2;
    } else {
      newLine = NewLine::CarriageReturn;
      next = index + 1;
    }
    StringSlice line(Text, Position, index - 1, newLine);
    Position = next;
    return line;
  }

 private:
  [[noreturn]] static void TextTooLong();

  // The index of the first '\r' or '\n' at or after `from`, or text.size().
  static std::size_t FindLineEnding(std::string_view text, std::size_t from) noexcept {
    const char* data = text.data();
    const std::size_t size = text.size();
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    while (i + 16 <= size) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
      const int mask =
          _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf)));
      if (mask != 0) {
        return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
      }
      i += 16;
    }
#endif
    for (; i < size; ++i) {
      const char c = data[i];
      if (c == '\r' || c == '\n') return i;
    }
    return size;
  }
};

}  // namespace Zarodor::Helpers
