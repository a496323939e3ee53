#include "engine/parsers/InlineParserList.h"

#include <utility>
#include <vector>

namespace Zarodor::Parsers {

InlineParserList::InlineParserList(Helpers::OrderedList<InlineParser> parsers)
    : ParserList<InlineParser, InlineProcessor>(std::move(parsers)) {
  for (const auto& parser : *this) {
    if (auto* postProcessor = dynamic_cast<IPostInlineProcessor*>(parser.get())) {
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
  }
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

int InlineParserList::IndexOfOpeningCharacter(std::string_view text, int start,
                                              int end) const noexcept {
  if (!asciiOpeningsOnly_) return ParsersByChar().IndexOfOpeningCharacter(text, start, end);
  if (start < 0) start = 0;
  if (end >= static_cast<int>(text.size())) end = static_cast<int>(text.size()) - 1;
  if (start > end) return -1;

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
