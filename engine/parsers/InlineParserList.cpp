#include "engine/parsers/InlineParserList.h"

#include <utility>
#include <vector>

#include "engine/helpers/DynamicTypeCache.h"

#if defined(__SSE2__) && defined(__GNUC__)
#include <immintrin.h>
#include <tmmintrin.h>
#define ZARODOR_NIBBLE_SEARCH 1
#endif

namespace Zarodor::Parsers {

namespace {

// Clamps text[start..end] (end inclusive) to the text; false when nothing is left.
bool ClampToText(std::string_view text, int& start, int& end) noexcept {
  if (start < 0) start = 0;
  if (end >= static_cast<int>(text.size())) end = static_cast<int>(text.size()) - 1;
  return start <= end;
}

#if defined(ZARODOR_NIBBLE_SEARCH)
// The bytes of `chunk` outside the set whose low-nibble classes are `low`, given the chunk's
// high-nibble classes (one bit per high nibble of an ASCII byte, the same for every set).
[[gnu::target("ssse3")]] inline __m128i OutsideNibbleSet(__m128i chunk, __m128i highClasses,
                                                         __m128i low) noexcept {
  const __m128i lowClasses = _mm_shuffle_epi8(low, _mm_and_si128(chunk, _mm_set1_epi8(0x0F)));
  return _mm_cmpeq_epi8(_mm_and_si128(lowClasses, highClasses), _mm_setzero_si128());
}

[[gnu::target("ssse3")]] inline __m128i HighClasses(__m128i chunk, __m128i high) noexcept {
  return _mm_shuffle_epi8(high, _mm_and_si128(_mm_srli_epi16(chunk, 4), _mm_set1_epi8(0x0F)));
}

// `OutsideNibbleSet` and `HighClasses` over 32 bytes (the shuffles work on each half).
[[gnu::target("avx2")]] inline __m256i WideOutsideNibbleSet(__m256i chunk, __m256i highClasses,
                                                            __m128i low) noexcept {
  const __m256i lowClasses = _mm256_shuffle_epi8(_mm256_broadcastsi128_si256(low),
                                                 _mm256_and_si256(chunk, _mm256_set1_epi8(0x0F)));
  return _mm256_cmpeq_epi8(_mm256_and_si256(lowClasses, highClasses), _mm256_setzero_si256());
}

[[gnu::target("avx2")]] inline __m256i WideHighClasses(__m256i chunk, __m256i high) noexcept {
  return _mm256_shuffle_epi8(high,
                             _mm256_and_si256(_mm256_srli_epi16(chunk, 4), _mm256_set1_epi8(0x0F)));
}

// The index of the first opening character of text[start..end] (already clamped, start <= end),
// or -1: 16 bytes at a time, then byte by byte. A byte opens when the classes of its two nibbles
// meet (one class per high nibble of an ASCII byte, so any set of ASCII characters is exact).
[[gnu::target("ssse3")]] int FindByNibbles(const char* base, int start, int end, __m128i low,
                                           __m128i high, const bool* openingBytes) noexcept {
  const char* p = base + start;
  const char* const stop = base + end + 1;
  for (; stop - p >= 16; p += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const auto mask = static_cast<unsigned>(
        _mm_movemask_epi8(OutsideNibbleSet(chunk, HighClasses(chunk, high), low)) ^ 0xFFFF);
    if (mask != 0) return static_cast<int>(p - base) + __builtin_ctz(mask);
  }
  for (; p < stop; ++p) {
    if (openingBytes[static_cast<unsigned char>(*p)]) return static_cast<int>(p - base);
  }
  return -1;
}
#endif

}  // namespace

InlineParserList::InlineParserList(Helpers::OrderedList<InlineParser> parsers)
    : ParserList<InlineParser, InlineProcessor>(std::move(parsers)) {
  for (const auto& parser : *this) {
    if (auto* postProcessor =
            Helpers::DynamicCastCache<IPostInlineProcessor, InlineParser>::Cast(parser.get())) {
      postInlineProcessors_.push_back(postProcessor);
    }
  }
  std::vector<char> ascii;
  for (char32_t c : ParsersByChar().OpeningCharacters()) {
    if (c >= 0x80) {
      asciiOpeningsOnly_ = false;
      continue;
    }
    openingBytes_[c] = true;
    ascii.push_back(static_cast<char>(c));
    // A global parser is tried wherever the scan stops, so with one no stop may be skipped.
    if (!GlobalParsers().empty()) continue;
    std::bitset<128> refused;
    refused.set();
    for (const InlineParser* parser : ParsersByChar()[c]) refused &= parser->RefusedAfter;
    std::bitset<128> refusedBefore;
    refusedBefore.set();
    for (const InlineParser* parser : ParsersByChar()[c]) refusedBefore &= parser->RefusedBefore;
    refusedAfter_[c] = refused;
    refusedBefore_[c] = refusedBefore;
    anyRefused_ = anyRefused_ || refused.any() || refusedBefore.any();
  }
#if defined(ZARODOR_NIBBLE_SEARCH)
  __builtin_cpu_init();  // a list built by a static constructor may come before libgcc's
  if (!ascii.empty() && __builtin_cpu_supports("ssse3")) {
    alignas(16) unsigned char high[16] = {};
    for (int h = 0; h < 8; ++h) high[h] = static_cast<unsigned char>(1u << h);
    nibbleHigh_ = _mm_load_si128(reinterpret_cast<const __m128i*>(high));
    std::bitset<128> openings;
    for (const char c : ascii) openings.set(static_cast<unsigned char>(c));
    nibbleLow_ = NibbleClasses(openings);
    if (anyRefused_) BuildRefusalFilter(std::string_view(ascii.data(), ascii.size()));
    wideSearch_ = anyRefused_ && __builtin_cpu_supports("avx2");
    nibbleSearch_ = true;
  }
#endif
#if defined(__SSE2__)
  if (!ascii.empty() && ascii.size() <= MaxWideSearchCharacters) {
    // Compared four at a time: the last group is filled up with the first character again.
    wideSearchCount_ = (ascii.size() + 3) & ~std::size_t{3};
    for (std::size_t k = 0; k < wideSearchCount_; ++k) {
      needles_[k] = _mm_set1_epi8(k < ascii.size() ? ascii[k] : ascii[0]);
    }
  }
#endif
}

#if defined(ZARODOR_NIBBLE_SEARCH)
__m128i InlineParserList::NibbleClasses(const std::bitset<128>& set) noexcept {
  alignas(16) unsigned char low[16] = {};
  for (std::size_t c = set._Find_first(); c < set.size(); c = set._Find_next(c)) {
    low[c & 0x0F] |= static_cast<unsigned char>(1u << (c >> 4));
  }
  return _mm_load_si128(reinterpret_cast<const __m128i*>(low));
}

void InlineParserList::BuildRefusalFilter(std::string_view asciiOpenings) noexcept {
  std::bitset<128> plain;
  std::bitset<128> refusable;
  // The bytes before (and after) a refusable opening that some such opening accepts.
  std::bitset<128> acceptedBefore;
  std::bitset<128> acceptedAfter;
  for (const char opening : asciiOpenings) {
    const auto c = static_cast<unsigned char>(opening);
    if (refusedAfter_[c].none() && refusedBefore_[c].none()) {
      plain.set(c);
      continue;
    }
    refusable.set(c);
    acceptedBefore |= ~refusedAfter_[c];
    acceptedAfter |= ~refusedBefore_[c];
  }
  plainLow_ = NibbleClasses(plain);
  refusableLow_ = NibbleClasses(refusable);
  acceptedBeforeLow_ = NibbleClasses(acceptedBefore);
  acceptedAfterLow_ = NibbleClasses(acceptedAfter);
}

[[gnu::target("ssse3")]] inline int InlineParserList::FirstInChunk(std::string_view text,
                                                                   const char* chunkStart,
                                                                   unsigned kept,
                                                                   int end) const noexcept {
  const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunkStart));
  const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunkStart - 1));
  const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunkStart + 1));
  const __m128i classes = HighClasses(chunk, nibbleHigh_);
  // Refused by a neighbour: an ASCII byte that no refusable opening accepts there.
  const __m128i refusedBefore = _mm_andnot_si128(
      _mm_cmplt_epi8(before, _mm_setzero_si128()),
      OutsideNibbleSet(before, HighClasses(before, nibbleHigh_), acceptedBeforeLow_));
  const __m128i refusedAfter =
      _mm_andnot_si128(_mm_cmplt_epi8(after, _mm_setzero_si128()),
                       OutsideNibbleSet(after, HighClasses(after, nibbleHigh_), acceptedAfterLow_));
  const __m128i passed = _mm_and_si128(OutsideNibbleSet(chunk, classes, plainLow_),
                                       _mm_or_si128(OutsideNibbleSet(chunk, classes, refusableLow_),
                                                    _mm_or_si128(refusedBefore, refusedAfter)));
  for (auto mask = (static_cast<unsigned>(_mm_movemask_epi8(passed)) ^ 0xFFFF) & kept; mask != 0;
       mask &= mask - 1) {
    const int at = static_cast<int>(chunkStart - text.data()) + __builtin_ctz(mask);
    if (!IsRefusedAt(text, at, end)) return at;
  }
  return -1;
}

[[gnu::target("avx2")]] int InlineParserList::FirstInWideChunk(std::string_view text,
                                                               const char* chunkStart,
                                                               int end) const noexcept {
  const __m256i chunk = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(chunkStart));
  const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(chunkStart - 1));
  const __m256i after = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(chunkStart + 1));
  const __m256i high = _mm256_broadcastsi128_si256(nibbleHigh_);
  const __m256i classes = WideHighClasses(chunk, high);
  const __m256i refusedBefore = _mm256_andnot_si256(
      _mm256_cmpgt_epi8(_mm256_setzero_si256(), before),
      WideOutsideNibbleSet(before, WideHighClasses(before, high), acceptedBeforeLow_));
  const __m256i refusedAfter = _mm256_andnot_si256(
      _mm256_cmpgt_epi8(_mm256_setzero_si256(), after),
      WideOutsideNibbleSet(after, WideHighClasses(after, high), acceptedAfterLow_));
  const __m256i passed =
      _mm256_and_si256(WideOutsideNibbleSet(chunk, classes, plainLow_),
                       _mm256_or_si256(WideOutsideNibbleSet(chunk, classes, refusableLow_),
                                       _mm256_or_si256(refusedBefore, refusedAfter)));
  for (auto mask = ~static_cast<unsigned>(_mm256_movemask_epi8(passed)); mask != 0;
       mask &= mask - 1) {
    const int at = static_cast<int>(chunkStart - text.data()) + __builtin_ctz(mask);
    if (!IsRefusedAt(text, at, end)) return at;
  }
  return -1;
}

[[gnu::target("ssse3")]] int InlineParserList::IndexOfUnrefusedByNibbles(std::string_view text,
                                                                         int start,
                                                                         int end) const noexcept {
  if (!ClampToText(text, start, end)) return -1;
  const char* const base = text.data();
  const char* p = base + start;
  const char* const stop = base + end + 1;
  const auto isOpenAt = [&](const char* at) {
    return openingBytes_[static_cast<unsigned char>(*at)] &&
           !IsRefusedAt(text, static_cast<int>(at - base), end);
  };
  // The chunks below read the byte before each one.
  if (p == base) {
    if (isOpenAt(p)) return 0;
    ++p;
  }
  // A chunk keeps the plain openings, and the refusable ones whose neighbours some refusable
  // opening accepts (a non-ASCII neighbour refuses nothing); those are then checked one by one.
  // So the letters inside words, which refuse every letter before them, cost no check. The byte
  // after each byte of a chunk lies within the range.
  if (wideSearch_) {
    for (; stop - p >= 33; p += 32) {
      if (const int found = FirstInWideChunk(text, p, end); found >= 0) return found;
    }
  }
  for (; stop - p >= 17; p += 16) {
    if (const int found = FirstInChunk(text, p, 0xFFFF, end); found >= 0) return found;
  }
  // The rest but its last byte, in one chunk that ends there and overlaps what was searched.
  if (stop - p > 1 && stop - base >= 18) {
    const char* const last = stop - 17;
    if (const int found = FirstInChunk(text, last, (0xFFFFu << (p - last)) & 0xFFFF, end);
        found >= 0) {
      return found;
    }
    p = stop - 1;
  }
  for (; p < stop; ++p) {
    if (isOpenAt(p)) return static_cast<int>(p - base);
  }
  return -1;
}
#endif

int InlineParserList::IndexOfUnrefusedOpening(std::string_view text, int start,
                                              int end) const noexcept {
#if defined(ZARODOR_NIBBLE_SEARCH)
  if (nibbleSearch_ && asciiOpeningsOnly_) return IndexOfUnrefusedByNibbles(text, start, end);
#endif
  const int found = IndexOfOpeningByte(text, start, end);
  return found >= 0 && IsRefusedAt(text, found, end) ? SkipRefused(text, found, end) : found;
}

int InlineParserList::SkipRefused(std::string_view text, int found, int end) const noexcept {
  while (found >= 0 && IsRefusedAt(text, found, end)) {
    found = IndexOfOpeningByte(text, found + 1, end);
  }
  return found;
}

int InlineParserList::IndexOfOpeningByte(std::string_view text, int start, int end) const noexcept {
  if (!asciiOpeningsOnly_) return ParsersByChar().IndexOfOpeningCharacter(text, start, end);
  if (!ClampToText(text, start, end)) return -1;
#if defined(ZARODOR_NIBBLE_SEARCH)
  if (nibbleSearch_) {
    return FindByNibbles(text.data(), start, end, nibbleLow_, nibbleHigh_, openingBytes_.data());
  }
#endif

  const char* const base = text.data();
  const char* p = base + start;
  const char* const stop = base + end + 1;
#if defined(__SSE2__)
  const std::size_t count = wideSearchCount_;
  if (count > 0) {
    for (; stop - p >= 16; p += 16) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      __m128i hits = _mm_setzero_si128();
      for (std::size_t k = 0; k < count; k += 4) {
        hits =
            _mm_or_si128(hits, _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, needles_[k]),
                                                         _mm_cmpeq_epi8(chunk, needles_[k + 1])),
                                            _mm_or_si128(_mm_cmpeq_epi8(chunk, needles_[k + 2]),
                                                         _mm_cmpeq_epi8(chunk, needles_[k + 3]))));
      }
      if (const int mask = _mm_movemask_epi8(hits)) {
        return static_cast<int>(p - base) + __builtin_ctz(static_cast<unsigned>(mask));
      }
    }
  }
#endif
  for (; p < stop; ++p) {
    if (openingBytes_[static_cast<unsigned char>(*p)]) return static_cast<int>(p - base);
  }
  return -1;
}

}  // namespace Zarodor::Parsers
