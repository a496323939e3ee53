#pragma once

// Character classes shared by every scanner of the engine.
//
// Two kinds of argument exist. A `char` is one byte of UTF-8 text: its tests answer for ASCII
// only and are false for every byte at or above 0x80 (a lead or continuation byte is never a
// character of its own). A `char32_t` is a decoded code point: ASCII answers come from a table,
// higher code points are classified through ICU. Pass '\0' (U+0000) where there is no
// character, before the start or after the end of a text.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Zarodor::Helpers {

// One decoded code point and the number of bytes it takes in the text (0 when there was none).
struct Utf8Char {
  char32_t CodePoint = 0;
  int Length = 0;
};

namespace CharHelperDetail {

enum AsciiFlag : std::uint8_t {
  kWhitespace = 1 << 0,
  kEmailUsernameSpecial = 1 << 1,
  kEmailUsernameSpecialOrDigit = 1 << 2,
  kAsciiPunctuation = 1 << 3,
  kAsciiPunctuationOrZero = 1 << 4,
  kAsciiSpaceOrPunctuation = 1 << 5,
  kUriStop = 1 << 6,
};

constexpr std::array<std::uint8_t, 128> BuildAsciiFlags() {
  std::array<std::uint8_t, 128> flags{};
  auto mark = [&flags](std::string_view members, std::uint8_t flag) {
    for (char c : members) flags[static_cast<unsigned char>(c)] |= flag;
  };
  constexpr std::string_view whitespace = "\t\n\f\r ";
  constexpr std::string_view emailSpecial = ".!#$%&'*+/=?^_{}~-`|";
  constexpr std::string_view digits = "0123456789";
  for (int c = 0x21; c <= 0x7E; ++c) {
    bool punctuation =
        (c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) || (c >= 0x7B);
    if (punctuation) {
      flags[c] |= kAsciiPunctuation | kAsciiPunctuationOrZero | kAsciiSpaceOrPunctuation;
    }
  }
  flags[0] |= kAsciiPunctuationOrZero | kAsciiSpaceOrPunctuation;
  mark(whitespace, kWhitespace | kAsciiSpaceOrPunctuation);
  mark(emailSpecial, kEmailUsernameSpecial | kEmailUsernameSpecialOrDigit);
  mark(digits, kEmailUsernameSpecialOrDigit);
  for (int c = 0x01; c <= 0x20; ++c) flags[c] |= kUriStop;
  mark("<>\x7F", kUriStop);
  return flags;
}

inline constexpr std::array<std::uint8_t, 128> AsciiFlags = BuildAsciiFlags();

// Bits for tab, line feed, form feed, carriage return and space.
inline constexpr std::uint64_t WhitespaceMask =
    (1ULL << '\t') | (1ULL << '\n') | (1ULL << '\f') | (1ULL << '\r') | (1ULL << ' ');

constexpr bool HasFlag(char32_t c, std::uint8_t flag) {
  return c < 128 && (AsciiFlags[c] & flag) != 0;
}
constexpr bool HasFlag(char c, std::uint8_t flag) {
  return HasFlag(static_cast<char32_t>(static_cast<unsigned char>(c)), flag);
}

}  // namespace CharHelperDetail

class CharHelper {
 public:
  CharHelper() = delete;

  static constexpr char32_t ReplacementChar = U'\uFFFD';

  // The hexadecimal digits, upper case, indexed by value (percent escapes).
  static constexpr std::string_view UpperHexDigits = "0123456789ABCDEF";

  // "0" to "26", indexed by value.
  static constexpr std::array<std::string_view, 27> SmallNumberStrings = {
      "0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12", "13",
      "14", "15", "16", "17", "18", "19", "20", "21", "22", "23", "24", "25", "26"};

  // --- White space -----------------------------------------------------------------------

  // Tab, line feed, form feed, carriage return, space; from U+00A0 up the space separators.
  // U+000B and U+0085 are not white space.
  static constexpr bool IsWhitespace(char32_t c) {
    if (c < 64) return ((CharHelperDetail::WhitespaceMask >> c) & 1) != 0;
    return c >= 0xA0 && IsWhitespaceRare(c);
  }
  static constexpr bool IsWhitespace(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return u < 64 && ((CharHelperDetail::WhitespaceMask >> u) & 1) != 0;
  }

  /// The white space that parts the pieces of block and link syntax; other white space is text.
  static constexpr bool IsSpaceOrTab(char c) { return c == ' ' || c == '\t'; }

  // The Unicode space separators other than U+0020 (asked for c at or above U+00A0).
  static constexpr bool IsWhitespaceRare(char32_t c) {
    if (c < 0x2000) return c == 0xA0 || c == 0x1680;
    if (c <= 0x200A) return true;
    return c == 0x202F || c == 0x205F || c == 0x3000;
  }

  // --- The prepared sets ------------------------------------------------------------------

  static constexpr bool IsAsciiPunctuation(char32_t c) {
    return CharHelperDetail::HasFlag(c, CharHelperDetail::kAsciiPunctuation);
  }
  static constexpr bool IsAsciiPunctuation(char c) {
    return CharHelperDetail::HasFlag(c, CharHelperDetail::kAsciiPunctuation);
  }
  static constexpr bool IsAsciiPunctuationOrZero(char32_t c) {
    return CharHelperDetail::HasFlag(c, CharHelperDetail::kAsciiPunctuationOrZero);
  }
  static constexpr bool IsAsciiPunctuationOrZero(char c) {
    return CharHelperDetail::HasFlag(c, CharHelperDetail::kAsciiPunctuationOrZero);
  }
  static constexpr bool IsEmailUsernameSpecialChar(char32_t c) {
    return CharHelperDetail::HasFlag(c, CharHelperDetail::kEmailUsernameSpecial);
  }
  static constexpr bool IsEmailUsernameSpecialChar(char c) {
    return CharHelperDetail::HasFlag(c, CharHelperDetail::kEmailUsernameSpecial);
  }
  static constexpr bool IsEmailUsernameSpecialCharOrDigit(char32_t c) {
    return CharHelperDetail::HasFlag(c, CharHelperDetail::kEmailUsernameSpecialOrDigit);
  }
  static constexpr bool IsEmailUsernameSpecialCharOrDigit(char c) {
    return CharHelperDetail::HasFlag(c, CharHelperDetail::kEmailUsernameSpecialOrDigit);
  }
  // ASCII punctuation: the characters a backslash escapes.
  static constexpr bool IsEscapableSymbol(char32_t c) {
    return CharHelperDetail::HasFlag(c, CharHelperDetail::kAsciiPunctuation);
  }
  static constexpr bool IsEscapableSymbol(char c) {
    return CharHelperDetail::HasFlag(c, CharHelperDetail::kAsciiPunctuation);
  }
  // U+0001-U+0020, '<', '>' and U+007F: the characters that end the URI of an autolink.
  static constexpr bool IsUriStopChar(char32_t c) {
    return CharHelperDetail::HasFlag(c, CharHelperDetail::kUriStop);
  }
  static constexpr bool IsUriStopChar(char c) {
    return CharHelperDetail::HasFlag(c, CharHelperDetail::kUriStop);
  }

  // ASCII space or punctuation (and U+0000); above ASCII a space separator or punctuation
  // (symbols are not included).
  static bool IsSpaceOrPunctuationForGFMAutoLink(char32_t c) {
    if (c < 128) return CharHelperDetail::HasFlag(c, CharHelperDetail::kAsciiSpaceOrPunctuation);
    return IsUnicodeSpaceOrPunctuation(c);
  }
  static constexpr bool IsSpaceOrPunctuationForGFMAutoLink(char c) {
    return CharHelperDetail::HasFlag(c, CharHelperDetail::kAsciiSpaceOrPunctuation);
  }

  // --- Plain classes ----------------------------------------------------------------------

  static constexpr bool IsAsciiLetter(char32_t c) { return ((c | 0x20) - 'a') < 26; }
  static constexpr bool IsAsciiLetter(char c) {
    return IsAsciiLetter(static_cast<char32_t>(static_cast<unsigned char>(c)));
  }
  static constexpr bool IsAsciiDigit(char32_t c) { return (c - '0') < 10; }
  static constexpr bool IsAsciiDigit(char c) {
    return IsAsciiDigit(static_cast<char32_t>(static_cast<unsigned char>(c)));
  }
  static constexpr bool IsAsciiLetterOrDigit(char32_t c) {
    return IsAsciiLetter(c) || IsAsciiDigit(c);
  }
  static constexpr bool IsAsciiLetterOrDigit(char c) { return IsAsciiLetter(c) || IsAsciiDigit(c); }
  /// 'A'..'Z' lowered; every other byte as it is.
  static constexpr char ToLowerAscii(char c) noexcept {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
  }
  // U+0000-U+001F and U+007F-U+009F.
  static constexpr bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }
  static constexpr bool IsControl(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
  }

  // --- Flanking ---------------------------------------------------------------------------

  // U+0000 counts as both white space and punctuation; above ASCII, punctuation includes the
  // symbol categories.
  static void CheckUnicodeCategory(char32_t c, bool& space, bool& punctuation) {
    if (IsWhitespace(c)) {
      space = true;
      punctuation = false;
    } else if (c <= 0x7F) {
      space = c == 0;
      punctuation = IsAsciiPunctuationOrZero(c);
    } else {
      space = false;
      punctuation = IsUnicodePunctuationOrSymbol(c);
    }
  }

  // Whether a delimiter run between `before` and `after` can open and/or close emphasis.
  static void CheckOpenCloseDelimiter(char32_t before, char32_t after, bool enableWithinWord,
                                      bool& canOpen, bool& canClose) {
    bool spaceBefore, punctuationBefore, spaceAfter, punctuationAfter;
    CheckUnicodeCategory(before, spaceBefore, punctuationBefore);
    CheckUnicodeCategory(after, spaceAfter, punctuationAfter);
    canOpen = !spaceAfter && (!punctuationAfter || spaceBefore || punctuationBefore);
    canClose = !spaceBefore && (!punctuationBefore || spaceAfter || punctuationAfter);
    if (!enableWithinWord) {
      bool open = canOpen;
      canOpen = open && (!canClose || punctuationBefore);
      canClose = canClose && (!open || punctuationAfter);
    }
  }

  // --- Directionality (RFC 3454 tables D.1 and D.2) -----------------------------------------

  static bool IsRightToLeft(std::int32_t codePoint);
  static bool IsLeftToRight(std::int32_t codePoint);

  // --- Numbers ----------------------------------------------------------------------------

  // The decimal text of n; 0 to 26 come from SmallNumberStrings.
  static std::string SmallNumberToString(int n);

  // --- UTF-8 ------------------------------------------------------------------------------

  static constexpr bool IsUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
  }

  // The code point starting at byte `index`; {0, 0} at or past the end. An ill-formed
  // sequence gives U+FFFD with Length 1.
  static Utf8Char DecodeUtf8(std::string_view text, std::size_t index) noexcept {
    if (index >= text.size()) return {};
    unsigned char lead = static_cast<unsigned char>(text[index]);
    if (lead < 0x80) [[likely]] {
      return {lead, 1};
    }
    return DecodeUtf8Slow(text, index);
  }

  // The code point that ends just before byte `index` (decoded backwards to its first byte);
  // {0, 0} when index is 0. Length is the number of bytes it takes.
  static Utf8Char DecodeUtf8Before(std::string_view text, std::size_t index) noexcept {
    if (index == 0 || text.empty()) return {};
    if (index > text.size()) index = text.size();
    unsigned char last = static_cast<unsigned char>(text[index - 1]);
    if (last < 0x80) [[likely]] {
      return {last, 1};
    }
    return DecodeUtf8BeforeSlow(text, index);
  }

  // The byte length of the white-space code point starting at `index` (0 when there is none
  // there). Only the bytes before text.size() are read.
  static constexpr int WhitespaceLengthAt(std::string_view text, std::size_t index) noexcept {
    if (index >= text.size()) return 0;
    unsigned char lead = static_cast<unsigned char>(text[index]);
    if (lead < 0x80) return IsWhitespace(static_cast<char>(lead)) ? 1 : 0;
    return RareWhitespaceLength(text.substr(index));
  }

  // The byte length of the white-space code point that ends just before `index` (0 when there
  // is none). Only the bytes from text[0] are read.
  static constexpr int WhitespaceLengthBefore(std::string_view text, std::size_t index) noexcept {
    if (index == 0 || index > text.size()) return 0;
    unsigned char last = static_cast<unsigned char>(text[index - 1]);
    if (last < 0x80) return IsWhitespace(static_cast<char>(last)) ? 1 : 0;
    if (index >= 2 && RareWhitespaceLength(text.substr(index - 2, 2)) == 2) return 2;
    if (index >= 3 && RareWhitespaceLength(text.substr(index - 3, 3)) == 3) return 3;
    return 0;
  }

  // The byte length of a white-space code point at or above U+00A0 at the start of `bytes`
  // (U+00A0, U+1680, U+2000-U+200A, U+202F, U+205F, U+3000), else 0.
  static constexpr int RareWhitespaceLength(std::string_view bytes) noexcept {
    if (bytes.size() < 2) return 0;
    auto b0 = static_cast<unsigned char>(bytes[0]);
    auto b1 = static_cast<unsigned char>(bytes[1]);
    if (b0 == 0xC2) return b1 == 0xA0 ? 2 : 0;
    if (bytes.size() < 3 || b0 < 0xE1 || b0 > 0xE3) return 0;
    auto b2 = static_cast<unsigned char>(bytes[2]);
    switch (b0) {
      case 0xE1:
        return (b1 == 0x9A && b2 == 0x80) ? 3 : 0;
      case 0xE2:
        if (b1 == 0x80) return ((b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xAF) ? 3 : 0;
        return (b1 == 0x81 && b2 == 0x9F) ? 3 : 0;
      default:
        return (b1 == 0x80 && b2 == 0x80) ? 3 : 0;
    }
  }

  // The number of code points in the text (columns count code points).
  static std::size_t CountCodePoints(std::string_view text) noexcept;

  // Writes the UTF-8 form of a code point (U+FFFD for a surrogate or a value above U+10FFFF)
  // and returns the number of bytes written (1 to 4).
  static int EncodeUtf8(char32_t codePoint, char* out) noexcept;
  static void AppendUtf8(std::string& output, char32_t codePoint);

 private:
  static bool IsUnicodePunctuationOrSymbol(char32_t c) noexcept;
  static bool IsUnicodeSpaceOrPunctuation(char32_t c) noexcept;
  static Utf8Char DecodeUtf8Slow(std::string_view text, std::size_t index) noexcept;
  static Utf8Char DecodeUtf8BeforeSlow(std::string_view text, std::size_t index) noexcept;
};

}  // namespace Zarodor::Helpers
