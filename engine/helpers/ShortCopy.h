#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Zarodor::Helpers {

/// Copies sizeof(Word) to 2 * sizeof(Word) bytes with two overlapping loads and stores.
template <class Word>
inline void CopyOverlapping(char* out, const char* src, std::size_t count) noexcept {
  Word head;
  Word tail;
  std::memcpy(&head, src, sizeof(Word));
  std::memcpy(&tail, src + count - sizeof(Word), sizeof(Word));
  std::memcpy(out, &head, sizeof(Word));
  std::memcpy(out + count - sizeof(Word), &tail, sizeof(Word));
}

/// Copies up to 16 bytes (tags, names, short texts) with at most two overlapping loads and
/// stores, no call; returns the end of what it wrote. The source may not overlap `out`.
inline char* CopyShort(char* out, const char* src, std::size_t count) noexcept {
  if (count >= 8) {
    CopyOverlapping<std::uint64_t>(out, src, count);
  } else if (count >= 4) {
    CopyOverlapping<std::uint32_t>(out, src, count);
  } else if (count > 0) {
    const char first = src[0];
    const char middle = src[count / 2];
    const char last = src[count - 1];
    out[0] = first;
    out[count / 2] = middle;
    out[count - 1] = last;
  }
  return out + count;
}

/// Copies `count` bytes, up to 16 of them without a call; returns the end of what it wrote.
inline char* CopyBytes(char* out, const char* src, std::size_t count) noexcept {
  if (count <= 16) return CopyShort(out, src, count);
  std::memcpy(out, src, count);
  return out + count;
}

}  // namespace Zarodor::Helpers
