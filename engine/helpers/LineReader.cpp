#include "engine/helpers/LineReader.h"

#include <climits>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Zarodor::Helpers {

namespace {

// The index of the first '\r' or '\n' at or after `from`, or text.size().
std::size_t FindLineEnding(std::string_view text, std::size_t from) noexcept {
  const char* data = text.data();
  const std::size_t size = text.size();
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  while (i + 16 <= size) {
    __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    int mask =
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf)));
    if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    i += 16;
  }
#endif
  for (; i < size; ++i) {
    char c = data[i];
    if (c == '\r' || c == '\n') return i;
  }
  return size;
}

}  // namespace

StringSlice LineReader::ReadLine() noexcept {
  const auto length = static_cast<int>(Text.size());
  if (static_cast<unsigned>(Position) >= static_cast<unsigned>(length)) {
    StringSlice end(std::string_view(), Position, length - 1);
    Position = INT_MAX;
    return end;
  }
  const auto start = static_cast<std::size_t>(Position);
  const std::size_t found = FindLineEnding(Text, start);
  if (found == Text.size()) {
    StringSlice line(Text, Position, length - 1);
    Position = INT_MAX;
    return line;
  }
  const int index = static_cast<int>(found);
  Zarodor::Helpers::NewLine newLine;
  int next;
  if (Text[found] == '\n') {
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

}  // namespace Zarodor::Helpers
