#pragma once

// The byte-level kernels of the HTML renderer's escaping writers: finding the bytes text and URL
// escaping replace, and escaping straight into claimed writer memory. They know nothing of
// renderers or nodes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/helpers/CharHelper.h"
#include "engine/helpers/HtmlHelper.h"
#include "engine/helpers/ShortCopy.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Zarodor::Renderers::HtmlEscape {

/// Bytes that text escaping replaces: [0] '<', '>', '&' and '"'; [1] (soft) '<' and '&' only.
inline constexpr std::array<std::array<bool, 256>, 2> kHtmlSpecials = [] {
  std::array<std::array<bool, 256>, 2> specials{};
  specials[0]['<'] = specials[0]['>'] = specials[0]['&'] = specials[0]['"'] = true;
  specials[1]['<'] = specials[1]['&'] = true;
  return specials;
}();

// The bytes a URL keeps as they are: the ASCII characters `HtmlHelper::UrlEscapeTable` writes
// unchanged (letters, digits and !#$%()*+,-./:;=?@_; '%' is kept, so existing percent escapes
// pass through), and with `nonAsciiSafe` every byte from 0x80.
constexpr std::array<bool, 256> BuildUrlSafe(bool nonAsciiSafe) {
  std::array<bool, 256> safe{};
  for (std::size_t c = 0; c < Helpers::HtmlHelper::UrlEscapeTable.size(); ++c) {
    safe[c] = Helpers::HtmlHelper::UrlEscapeTable[c].empty();
  }
  for (std::size_t c = 0x80; c < safe.size(); ++c) safe[c] = nonAsciiSafe;
  return safe;
}

inline constexpr std::array<bool, 256> kUrlSafe = BuildUrlSafe(false);
inline constexpr std::array<bool, 256> kUrlSafeNonAscii = BuildUrlSafe(true);

constexpr std::string_view EntityOf(char c) noexcept {
  switch (c) {
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '&':
      return "&amp;";
    default:
      return "&quot;";
  }
}

#if defined(__SSE2__)
// The specials of a 16-byte block as a bit mask: '<' and '&', and unless soft '>' and '"'.
class HtmlSpecialMask {
 public:
  explicit HtmlSpecialMask(bool soft) noexcept
      : lt_(_mm_set1_epi8('<')),
        amp_(_mm_set1_epi8('&')),
        gt_(_mm_set1_epi8(soft ? '<' : '>')),
        quote_(_mm_set1_epi8(soft ? '&' : '"')) {}

  unsigned operator()(__m128i chunk) const noexcept {
    return static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, lt_), _mm_cmpeq_epi8(chunk, amp_)),
                     _mm_or_si128(_mm_cmpeq_epi8(chunk, gt_), _mm_cmpeq_epi8(chunk, quote_)))));
  }

 private:
  __m128i lt_;
  __m128i amp_;
  __m128i gt_;
  __m128i quote_;
};
#endif

// The first of '<', '&' (and, unless soft, '>' and '"') in [p, end), or end.
inline const char* FindHtmlSpecial(const char* p, const char* end, bool soft) noexcept {
#if defined(__SSE2__)
  if (end - p >= 8) {
    const HtmlSpecialMask hits(soft);
    auto hits16 = [&](const char* at) {
      return hits(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
    };
    // Eight bytes in the low half; the zero high half matches none of the characters.
    auto hits8 = [&](const char* at) {
      return hits(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at)));
    };
    // The last bytes are checked with one more block that ends at `end`: it overlaps bytes
    // already seen, whose bits are shifted out.
    if (end - p >= 16) {
      for (; end - p >= 16; p += 16) {
        if (const unsigned mask = hits16(p)) return p + __builtin_ctz(mask);
      }
      if (p == end) return end;
      const char* last = end - 16;
      const unsigned mask = hits16(last) >> (p - last);
      return mask != 0 ? p + __builtin_ctz(mask) : end;
    }
    if (const unsigned mask = hits8(p)) return p + __builtin_ctz(mask);
    p += 8;
    if (p == end) return end;
    const char* last = end - 8;
    const unsigned mask = hits8(last) >> (p - last);
    return mask != 0 ? p + __builtin_ctz(mask) : end;
  }
#endif
  const std::array<bool, 256>& specials = kHtmlSpecials[soft ? 1 : 0];
  while (p < end && !specials[static_cast<unsigned char>(*p)]) ++p;
  return p;
}

// The first byte of [p, end) that `safe` does not keep, or end; four bytes a step while all are
// kept (most URLs need no escape at all).
inline const char* FindUrlUnsafe(const char* p, const char* const end,
                                 const std::array<bool, 256>& safe) noexcept {
  // As 0 or 1, so that four tests combine without a branch each.
  auto kept = [&safe](const char* at) {
    return static_cast<int>(safe[static_cast<unsigned char>(*at)]);
  };
  while (end - p >= 4 && (kept(p) & kept(p + 1) & kept(p + 2) & kept(p + 3))) p += 4;
  while (p != end && kept(p)) ++p;
  return p;
}

// Whether any byte of `text` is not ASCII: eight bytes a step, the last step overlapping.
inline bool HasNonAscii(std::string_view text) noexcept {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  const char* p = text.data();
  const std::size_t size = text.size();
  if (size < 8) {
    for (std::size_t i = 0; i < size; ++i) {
      if (static_cast<unsigned char>(p[i]) >= 0x80) return true;
    }
    return false;
  }
  std::uint64_t bits = 0;
  std::uint64_t word;
  for (std::size_t i = 0; i + 8 <= size; i += 8) {
    std::memcpy(&word, p + i, 8);
    bits |= word;
  }
  std::memcpy(&word, p + size - 8, 8);
  return ((bits | word) & kHighBits) != 0;
}

// Input bytes escaped per direct write, so the room claimed (six output bytes each) stays small.
inline constexpr std::size_t kEscapeChunk = 2048;

// Room a direct escape of `count` bytes needs: the longest entity for each, and the bytes an
// entity's eight-byte store may pass its end.
constexpr std::size_t EscapeRoom(std::size_t count) noexcept { return count * 6 + 8; }

// Writes the entity of `c` (one of the four specials) with a single eight-byte store.
inline char* PutEntity(char* out, char c) noexcept {
  const char* text = "&quot;\0\0";
  std::size_t length = 6;
  switch (c) {
    case '<':
      text = "&lt;\0\0\0\0";
      length = 4;
      break;
    case '>':
      text = "&gt;\0\0\0\0";
      length = 4;
      break;
    case '&':
      text = "&amp;\0\0\0";
      length = 5;
      break;
    default:
      break;
  }
  std::memcpy(out, text, 8);
  return out + length;
}

// Writes [p, end) to `out` with the specials replaced by their entities (left out when
// `writeEntities` is false) and returns the end of what it wrote. `out` has `EscapeRoom` for
// the input. Sixteen bytes are copied at a time, found specials and all: the bytes after a
// special are written again from the next position.
[[gnu::always_inline]] inline char* EscapeHtmlInto(char* out, const char* p, const char* const end,
                                                   bool soft, bool writeEntities) noexcept {
#if defined(__SSE2__)
  const std::size_t size = static_cast<std::size_t>(end - p);
  if (size >= 8) {
    const HtmlSpecialMask hits(soft);
    while (end - p >= 16) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), chunk);
      const unsigned mask = hits(chunk);
      if (mask == 0) {
        p += 16;
        out += 16;
        continue;
      }
      const int at = __builtin_ctz(mask);
      out += at;
      p += at;
      if (writeEntities) out = PutEntity(out, *p);
      ++p;
    }
    const auto rest = static_cast<std::size_t>(end - p);
    if (rest == 0) return out;
    // The specials among the last bytes, from loads that end at `end` (overlapping bytes
    // already done, whose bits are shifted out).
    unsigned mask;
    if (size >= 16) {
      mask = hits(_mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 16))) >> (16 - rest);
    } else {
      mask = hits(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))) |
             (hits(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(end - 8))) << (rest - 8));
    }
    while (mask != 0) {
      const int at = __builtin_ctz(mask);
      out = Helpers::CopyShort(out, p, static_cast<std::size_t>(at));
      p += at;
      if (writeEntities) out = PutEntity(out, *p);
      ++p;
      mask >>= at + 1;
    }
    return Helpers::CopyShort(out, p, static_cast<std::size_t>(end - p));
  }
#endif
  const std::array<bool, 256>& specials = kHtmlSpecials[soft ? 1 : 0];
  for (; p < end; ++p) {
    if (!specials[static_cast<unsigned char>(*p)]) {
      *out++ = *p;
    } else if (writeEntities) {
      out = PutEntity(out, *p);
    }
  }
  return out;
}

// Room a direct URL escape of `count` bytes needs: the longest escape ("&amp;") for each, and
// the bytes a short copy may store past its end.
constexpr std::size_t UrlEscapeRoom(std::size_t count) noexcept { return count * 5 + 16; }

// Writes the escape of a byte a URL does not keep: "%XX", or "&amp;" for '&' (for ASCII what
// `HtmlHelper::UrlEscapeTable` says), at most five bytes.
inline char* PutUrlEscape(char* out, unsigned char c) noexcept {
  if (c == '&') {
    std::memcpy(out, "&amp;", 5);
    return out + 5;
  }
  out[0] = '%';
  out[1] = Helpers::CharHelper::UpperHexDigits[c >> 4];
  out[2] = Helpers::CharHelper::UpperHexDigits[c & 0xF];
  return out + 3;
}

}  // namespace Zarodor::Renderers::HtmlEscape
