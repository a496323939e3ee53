/*
 * Classifies code points, converts them to and from UTF-8 and formats integers. The inline
 * decoders in the header settle ASCII and out-of-range indexes first, so the slow decoders here do
 * no index check of their own. Category questions are bit tests on ICU's general categories, while
 * directionality is a binary search over range tables.
 */
#include "engine/helpers/CharHelper.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <charconv>

#include "engine/helpers/BidiTables.h"

namespace Zarodor::Helpers {

namespace {

// The search needs ranges that are sorted and do not overlap, with both ends inclusive. Given 5-8
// and 12-20, code point 10 lands on 12-20 and fails because 12 is above it.
bool InRanges(const BidiTables::CodePointRange* ranges, std::size_t count, std::int32_t codePoint) {
  if (codePoint < 0 || codePoint > 0x10FFFF) return false;
  auto cp = static_cast<std::uint32_t>(codePoint);
  const BidiTables::CodePointRange* end = ranges + count;
  // The first range whose last code point is not below cp.
  const BidiTables::CodePointRange* it = std::lower_bound(
      ranges, end, cp, [](const BidiTables::CodePointRange& range, std::uint32_t value) {
        return range.Last < value;
      });
  return it != end && it->First <= cp;
}

constexpr std::uint32_t PunctuationMask = U_GC_PC_MASK | U_GC_PD_MASK | U_GC_PS_MASK |
                                          U_GC_PE_MASK | U_GC_PI_MASK | U_GC_PF_MASK | U_GC_PO_MASK;
constexpr std::uint32_t SymbolMask = U_GC_SM_MASK | U_GC_SC_MASK | U_GC_SK_MASK | U_GC_SO_MASK;

// Turns the category number into a single bit, so one AND tests for many categories at once.
std::uint32_t CategoryMask(char32_t c) { return U_MASK(u_charType(static_cast<UChar32>(c))); }

}  // namespace

bool CharHelper::IsUnicodePunctuationOrSymbol(char32_t c) noexcept {
  return (CategoryMask(c) & (PunctuationMask | SymbolMask)) != 0;
}

// Symbols do not count here: U+20AC, a currency sign, is false in this test and true in the one
// above.
bool CharHelper::IsUnicodeSpaceOrPunctuation(char32_t c) noexcept {
  return (CategoryMask(c) & (PunctuationMask | U_GC_ZS_MASK)) != 0;
}

bool CharHelper::IsRightToLeft(std::int32_t codePoint) {
  return InRanges(BidiTables::RightToLeftRanges, BidiTables::RightToLeftRangesCount, codePoint);
}

bool CharHelper::IsLeftToRight(std::int32_t codePoint) {
  return InRanges(BidiTables::LeftToRightRanges, BidiTables::LeftToRightRangesCount, codePoint);
}

std::string CharHelper::SmallNumberToString(int n) {
  if (n >= 0 && n < static_cast<int>(SmallNumberStrings.size())) {
    return std::string(SmallNumberStrings[n]);
  }
  // The longest 32-bit value, -2147483648, takes 11 characters, so the conversion always fits. No
  // terminator is written, hence the end taken from result.ptr.
  char buffer[16];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), n);
  return std::string(buffer, result.ptr);
}

Utf8Char CharHelper::DecodeUtf8Slow(std::string_view text, std::size_t index) noexcept {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  auto i = static_cast<std::int32_t>(index);
  auto length = static_cast<std::int32_t>(text.size());
  UChar32 c;
  // Moves i past the sequence and makes c negative if it is ill-formed. By then i may have passed
  // several bytes, so the error length is a fixed 1 and decoding resumes at the next byte.
  U8_NEXT(bytes, i, length, c);
  if (c < 0) return {ReplacementChar, 1};
  return {static_cast<char32_t>(c), static_cast<int>(i - static_cast<std::int32_t>(index))};
}

Utf8Char CharHelper::DecodeUtf8BeforeSlow(std::string_view text, std::size_t index) noexcept {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  auto i = static_cast<std::int32_t>(index);
  UChar32 c;
  // Steps i back to the first byte of the sequence, not below 0. For a three-byte character ending
  // before index 5, i becomes 2 and the length 3.
  U8_PREV(bytes, 0, i, c);
  if (c < 0) return {ReplacementChar, 1};
  return {static_cast<char32_t>(c), static_cast<int>(static_cast<std::int32_t>(index) - i)};
}

std::size_t CharHelper::CountCodePoints(std::string_view text) noexcept {
  std::size_t count = 0;
  // Counts the bytes that start a sequence, so C3 A9 counts once. Nothing is validated: a stray
  // continuation byte adds nothing.
  for (char c : text) count += !IsUtf8Continuation(c);
  return count;
}

int CharHelper::EncodeUtf8(char32_t codePoint, char* out) noexcept {
  // Surrogates have no UTF-8 form. The replacement character then leaves through the three-byte
  // branch.
  if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    codePoint = ReplacementChar;
  }
  if (codePoint < 0x80) {
    out[0] = static_cast<char>(codePoint);
    return 1;
  }
  // The lead byte takes the top bits and each continuation byte six more: U+00E9 gives C0 | 3 = C3
  // and 80 | 29 = A9.
  if (codePoint < 0x800) {
    out[0] = static_cast<char>(0xC0 | (codePoint >> 6));
    out[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
    return 2;
  }
  if (codePoint < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (codePoint >> 12));
    out[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (codePoint >> 18));
  out[1] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (codePoint & 0x3F));
  return 4;
}

void CharHelper::AppendUtf8(std::string& output, char32_t codePoint) {
  char buffer[4];
  int length = EncodeUtf8(codePoint, buffer);
  output.append(buffer, static_cast<std::size_t>(length));
}

}  // namespace Zarodor::Helpers
