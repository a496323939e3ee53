#pragma once

#include <array>
#include <bitset>
#include <span>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <string_view>
#include <vector>

#include "engine/helpers/OrderedList.h"
#include "engine/parsers/IPostInlineProcessor.h"
#include "engine/parsers/InlineParser.h"
#include "engine/parsers/ParserList.h"

namespace Zarodor::Parsers {

/// The inline parsers of a pipeline, indexed by opening character, with the ones that rework
/// finished trees listed apart.
class InlineParserList : public ParserList<InlineParser, InlineProcessor> {
 public:
  /// Takes ownership of the parsers (see `ParserList`).
  explicit InlineParserList(Helpers::OrderedList<InlineParser> parsers);

  /// The parsers of the list that are also post-inline processors, in list order.
  std::span<IPostInlineProcessor* const> PostInlineProcessors() const noexcept {
    return postInlineProcessors_;
  }

  /// The absolute index of the first character of text[start..end] (end inclusive, clamped to
  /// the text) at which some parser of the list may start, or -1: an opening character of
  /// `ParsersByChar()` (found many bytes at a time when every opening character is ASCII),
  /// except one whose parsers all refuse the character before it (`RefusedAfter`) or the one
  /// after it within the range (`RefusedBefore`).
  int IndexOfOpeningCharacter(std::string_view text, int start, int end) const noexcept {
    if (!anyRefused_) return IndexOfOpeningByte(text, start, end);
#if defined(__SSE2__) && defined(__GNUC__)
    // The literal scan's usual road, without a call in between.
    if (refusedByNibbles_) return IndexOfUnrefusedByNibbles(text, start, end);
#endif
    return IndexOfUnrefusedOpening(text, start, end);
  }

 private:
  static constexpr std::size_t MaxWideSearchCharacters = 16;

  int IndexOfOpeningByte(std::string_view text, int start, int end) const noexcept;
  // `IndexOfOpeningCharacter` where some opening characters are refused after some others.
  int IndexOfUnrefusedOpening(std::string_view text, int start, int end) const noexcept;
#if defined(__SSE2__) && defined(__GNUC__)
  // Its nibble search, compiled for the byte shuffles so that the search inlines into it.
  [[gnu::target("ssse3")]] int IndexOfUnrefusedByNibbles(std::string_view text, int start,
                                                         int end) const noexcept;
#endif
  // From the opening character at `found` (or -1) on, the first one not refused.
  int SkipRefused(std::string_view text, int found, int end) const noexcept;
  // Whether every parser of the opening character at `index` declines there, by the character
  // before it or by the one after it (only within text[..end]).
  bool IsRefusedAt(std::string_view text, int index, int end) const noexcept {
    const auto at = static_cast<unsigned char>(text[static_cast<std::size_t>(index)]);
    if (at >= 0x80) return false;
    if (index > 0) {
      const auto before = static_cast<unsigned char>(text[static_cast<std::size_t>(index - 1)]);
      if (before < 0x80 && refusedAfter_[at].test(before)) return true;
    }
    if (index >= end || static_cast<std::size_t>(index) + 1 >= text.size()) return false;
    const auto after = static_cast<unsigned char>(text[static_cast<std::size_t>(index) + 1]);
    return after < 0x80 && refusedBefore_[at].test(after);
  }

  std::vector<IPostInlineProcessor*> postInlineProcessors_;
  // Every opening character is ASCII: the bytes themselves are the answer.
  bool asciiOpeningsOnly_ = true;
  std::array<bool, 256> openingBytes_{};
  // For each ASCII opening character, the characters before it after which all its parsers
  // decline, and those after it before which they do; `anyRefused_` tells whether any is set.
  std::array<std::bitset<128>, 128> refusedAfter_{};
  std::array<std::bitset<128>, 128> refusedBefore_{};
  std::array<bool, 256> refusableBytes_{};  // the opening characters with either set non-empty
  bool anyRefused_ = false;
  std::size_t wideSearchCount_ = 0;  // opening characters of the wide search; 0: none
#if defined(__SSE2__)
  __m128i needles_[MaxWideSearchCharacters] = {};  // each character in every lane
  // The nibble search (where the processor has byte shuffles): bit h of nibbleLow_[l] is set
  // when the byte with high nibble h and low nibble l opens; nibbleHigh_[h] is bit h (none for
  // the high nibbles of non-ASCII bytes).
  bool nibbleSearch_ = false;
  // `IndexOfUnrefusedOpening` would take the nibble search.
  bool refusedByNibbles_ = false;
  __m128i nibbleLow_ = {};
  __m128i nibbleHigh_ = {};
  // The low-nibble classes of the opening characters refused after every ASCII letter and digit
  // (their high-nibble classes are `nibbleHigh_`).
  __m128i wordStartLow_ = {};
#endif
};

}  // namespace Zarodor::Parsers
