#include "app/StringExt.h"

#include <cstddef>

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

}  // namespace pelvar::StringExt
