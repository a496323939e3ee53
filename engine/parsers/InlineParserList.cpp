#include "engine/parsers/InlineParserList.h"

#include <utility>
#include <vector>

#include "engine/helpers/DynamicTypeCache.h"

#if defined(__SSE2__) && defined(__GNUC__)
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
// Per lane, whether the byte is an ASCII letter or digit.
inline __m128i WordBytes(__m128i bytes) noexcept {
  const __m128i letter = _mm_sub_epi8(_mm_or_si128(bytes, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
  const __m128i digit = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
  return _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(letter, _mm_set1_epi8(25)), letter),
                      _mm_cmpeq_epi8(_mm_min_epu8(digit, _mm_set1_epi8(9)), digit));
}

// The index of the first opening character of text[start..end] (already clamped, start <= end)
// not refused by the byte before it or the one after it within the range (with `Refusals`; else
// every one counts), or -1: 16 bytes at a time, then byte by byte. A byte opens when the classes
// of its two nibbles meet (one class per high nibble of an ASCII byte, so any set of ASCII
// characters is exact). Refused openings are passed over within the chunk that holds them, so a
// run of them costs no new search each; those that only a word start opens (the `wordLow`
// classes with the same high ones, refused after every ASCII letter and digit) are passed over in
// bulk where a letter or digit stands before them, as inside a word.
template <bool Refusals>
[[gnu::target("ssse3")]] int FindByNibbles(const char* base, int start, int end, __m128i low,
                                           __m128i high, __m128i wordLow, const bool* openingBytes,
                                           const std::bitset<128>* refusedAfter,
                                           const std::bitset<128>* refusedBefore,
                                           const bool* refusable) noexcept {
  const char* p = base + start;
  const char* const stop = base + end + 1;
  const auto isRefused = [base, stop, refusedAfter, refusedBefore,
                          refusable](const char* at) noexcept {
    if (!Refusals) return false;
    const auto c = static_cast<unsigned char>(at[0]);
    // Most stops are at opening characters that nothing refuses.
    if (!refusable[c]) return false;
    if (at != base) {
      const auto before = static_cast<unsigned char>(at[-1]);
      if (before < 0x80 && refusedAfter[c].test(before)) return true;
    }
    if (at + 1 >= stop) return false;
    const auto after = static_cast<unsigned char>(at[1]);
    return after < 0x80 && refusedBefore[c].test(after);
  };
  const __m128i nibble = _mm_set1_epi8(0x0F);
  const __m128i zero = _mm_setzero_si128();
  for (; stop - p >= 16; p += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i lowNibbles = _mm_and_si128(chunk, nibble);
    const __m128i highNibbles = _mm_and_si128(_mm_srli_epi16(chunk, 4), nibble);
    const __m128i none = _mm_cmpeq_epi8(
        _mm_and_si128(_mm_shuffle_epi8(low, lowNibbles), _mm_shuffle_epi8(high, highNibbles)),
        zero);
    auto mask = static_cast<unsigned>(_mm_movemask_epi8(none) ^ 0xFFFF);
    if (Refusals && mask != 0 && p != base) {
      const __m128i notWordStart = _mm_cmpeq_epi8(
          _mm_and_si128(_mm_shuffle_epi8(wordLow, lowNibbles), _mm_shuffle_epi8(high, highNibbles)),
          zero);
      if (const auto wordStarts = static_cast<unsigned>(_mm_movemask_epi8(notWordStart) ^ 0xFFFF)) {
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p - 1));
        mask &= ~(wordStarts & static_cast<unsigned>(_mm_movemask_epi8(WordBytes(before))));
      }
    }
    for (; mask != 0; mask &= mask - 1) {
      const char* const at = p + __builtin_ctz(mask);
      if (!isRefused(at)) return static_cast<int>(at - base);
    }
  }
  for (; p < stop; ++p) {
    if (openingBytes[static_cast<unsigned char>(*p)] && !isRefused(p)) {
      return static_cast<int>(p - base);
    }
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
    for (const InlineParser* parser : ParsersByChar()[c]) {
      refusedBefore &= parser->RefusedBeforeOpening(c);
    }
    refusedAfter_[c] = refused;
    refusedBefore_[c] = refusedBefore;
    refusableBytes_[c] = refused.any() || refusedBefore.any();
    anyRefused_ = anyRefused_ || refused.any() || refusedBefore.any();
  }
#if defined(ZARODOR_NIBBLE_SEARCH)
  __builtin_cpu_init();  // a list built by a static constructor may come before libgcc's
  if (!ascii.empty() && __builtin_cpu_supports("ssse3")) {
    alignas(16) unsigned char low[16] = {};
    alignas(16) unsigned char high[16] = {};
    alignas(16) unsigned char wordLow[16] = {};
    for (int h = 0; h < 8; ++h) high[h] = static_cast<unsigned char>(1u << h);
    std::bitset<128> wordBytes;
    for (unsigned c = '0'; c <= '9'; ++c) wordBytes.set(c);
    for (unsigned c = 'A'; c <= 'Z'; ++c) wordBytes.set(c).set(c + 0x20);
    for (char c : ascii) {
      const auto byte = static_cast<unsigned char>(c);
      const auto bit = static_cast<unsigned char>(1u << (byte >> 4));
      low[byte & 0x0F] |= bit;
      if ((refusedAfter_[byte] & wordBytes) == wordBytes) wordLow[byte & 0x0F] |= bit;
    }
    nibbleLow_ = _mm_load_si128(reinterpret_cast<const __m128i*>(low));
    nibbleHigh_ = _mm_load_si128(reinterpret_cast<const __m128i*>(high));
    wordStartLow_ = _mm_load_si128(reinterpret_cast<const __m128i*>(wordLow));
    nibbleSearch_ = true;
    refusedByNibbles_ = anyRefused_ && asciiOpeningsOnly_;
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
[[gnu::target("ssse3")]] int InlineParserList::IndexOfUnrefusedByNibbles(std::string_view text,
                                                                         int start,
                                                                         int end) const noexcept {
  if (!ClampToText(text, start, end)) return -1;
  return FindByNibbles</*Refusals=*/true>(text.data(), start, end, nibbleLow_, nibbleHigh_,
                                          wordStartLow_, openingBytes_.data(), refusedAfter_.data(),
                                          refusedBefore_.data(), refusableBytes_.data());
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
    return FindByNibbles</*Refusals=*/false>(text.data(), start, end, nibbleLow_, nibbleHigh_,
                                             /*wordLow=*/_mm_setzero_si128(), openingBytes_.data(),
                                             /*refusedAfter=*/nullptr,
                                             /*refusedBefore=*/nullptr, /*refusable=*/nullptr);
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
