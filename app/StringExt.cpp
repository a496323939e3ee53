#include "app/StringExt.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstddef>
#include <cstdint>

namespace pelvar::StringExt {
namespace {

bool StartsCodePoint(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

}  // namespace

std::string HeadAndTail(std::string_view text, int max) {
  std::size_t count = 0;
  for (char byte : text) count += StartsCodePoint(byte) ? 1 : 0;
  if (text.empty() || count <= static_cast<std::size_t>(max < 0 ? 0 : max)) {
    return std::string(text);
  }
  const std::size_t half = max < 0 ? 0 : static_cast<std::size_t>(max / 2);
  // Byte offsets where the head ends and the tail starts.
  std::size_t headEnd = 0;
  for (std::size_t seen = 0; headEnd < text.size(); ++headEnd) {
    if (StartsCodePoint(text[headEnd]) && seen++ == half) break;
  }
  std::size_t tailStart = text.size();
  for (std::size_t seen = 0; seen < half && tailStart > 0;) {
    --tailStart;
    if (StartsCodePoint(text[tailStart])) ++seen;
  }
  std::string shortened;
  shortened.reserve(headEnd + 3 + (text.size() - tailStart));
  shortened.append(text.substr(0, headEnd)).append("...").append(text.substr(tailStart));
  return shortened;
}

std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  return quoted.append(1, '"').append(text).append(1, '"');
}

std::string_view Trim(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  int32_t start = 0;
  while (start < length) {
    int32_t next = start;
    UChar32 c = 0;
    U8_NEXT(bytes, next, length, c);
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    start = next;
  }
  int32_t end = length;
  while (end > start) {
    int32_t previous = end;
    UChar32 c = 0;
    U8_PREV(bytes, start, previous, c);
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    end = previous;
  }
  return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

}  // namespace pelvar::StringExt
