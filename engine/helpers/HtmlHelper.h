#pragma once

// The raw-HTML and character-reference grammar: one raw tag at a cursor (open and closing tags,
// comments, CDATA sections, declarations, processing instructions), character references, the
// resolution of escapes and references in a string, and the table that says how each ASCII
// character of a URL is written.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/helpers/CharHelper.h"
#include "engine/helpers/ICharIterator.h"
#include "engine/helpers/StringSlice.h"

namespace Zarodor::Helpers {

namespace HtmlHelperDetail {

// "%00" to "%7F", three characters each.
constexpr std::array<char, 128 * 3> BuildPercentCodes() {
  std::array<char, 128 * 3> codes{};
  for (std::size_t c = 0; c < 128; ++c) {
    codes[c * 3] = '%';
    codes[c * 3 + 1] = CharHelper::UpperHexDigits[c >> 4];
    codes[c * 3 + 2] = CharHelper::UpperHexDigits[c & 0xF];
  }
  return codes;
}

inline constexpr std::array<char, 128 * 3> PercentCodes = BuildPercentCodes();

constexpr std::array<std::string_view, 128> BuildUrlEscapeTable() {
  std::array<std::string_view, 128> table{};
  auto percent = [](std::size_t c) { return std::string_view(PercentCodes.data() + c * 3, 3); };
  for (std::size_t c = 0; c <= 0x20; ++c) table[c] = percent(c);
  table[0x7F] = percent(0x7F);
  for (char c : std::string_view("\"'<>[\\]^`{|}~")) {
    table[static_cast<unsigned char>(c)] = percent(static_cast<unsigned char>(c));
  }
  table['&'] = "&amp;";
  return table;
}

}  // namespace HtmlHelperDetail

class HtmlHelper {
 public:
  HtmlHelper() = delete;

  // How the URL writer writes each ASCII character: "%" and two upper-case hexadecimal digits
  // for the controls, the space, U+007F and " ' < > [ \ ] ^ ` { | } ~; "&amp;" for '&'; an
  // empty view for a character written unchanged.
  static constexpr std::array<std::string_view, 128> UrlEscapeTable =
      HtmlHelperDetail::BuildUrlEscapeTable();

  // The longest name a named character reference may have.
  static constexpr int LongestEntityName = 32;

  // Recognises a character reference at the cursor's "&" ("&amp;", "&#35;", "&#x22;") and
  // returns its length from "&" through ";", or 0 when none starts there. The cursor is taken
  // by value: the caller's does not move. For a named reference namedEntityStart is the cursor
  // position of the first name character and namedEntityLength the name's length; for a numeric
  // one numericEntity holds its value. The results are meaningful only for a length above 0.
  // Limits: decimal 1 to 7 digits, hexadecimal 1 to 6, names 2 to 32 characters (a letter,
  // then letters or digits); whether a name is known is EntityHelper's business.
  template <ICharIterator TCharIterator>
  static int ScanEntity(TCharIterator slice, int& numericEntity, int& namedEntityStart,
                        int& namedEntityLength) {
    return ScanEntityWith(slice, numericEntity, namedEntityStart, namedEntityLength);
  }
  // The same for a StringSlice, read by index.
  static int ScanEntity(const StringSlice& slice, int& numericEntity, int& namedEntityStart,
                        int& namedEntityLength) {
    SliceReader reader(slice);
    return ScanEntityWith(reader, numericEntity, namedEntityStart, namedEntityLength);
  }

  // Recognises one raw HTML tag whose "<" is the cursor's current character. On success the
  // tag is the view of the source text from "<" through the last ">" and the cursor stands after
  // it; on failure the tag is empty and the cursor position is meaningless (callers restore it).
  static bool TryParseHtmlTag(StringSlice& text, std::string_view& htmlTag);

  // An open tag, the cursor on the first character of the tag name ("<" already consumed).
  // On success the cursor stands after the closing ">".
  static bool TryParseHtmlTagOpenTag(StringSlice& text);

  // A closing tag, the cursor on its "/". On success the cursor stands after the ">".
  static bool TryParseHtmlCloseTag(StringSlice& text);

  // A comment, the cursor on the first "-" after "<!".
  static bool TryParseHtmlTagHtmlComment(StringSlice& text);
  // A CDATA section, the cursor on the "[" after "<!".
  static bool TryParseHtmlTagCData(StringSlice& text);
  // A declaration, the cursor on the first character after "<!".
  static bool TryParseHtmlTagDeclaration(StringSlice& text);
  // A processing instruction, the cursor on the "?" after "<".
  static bool TryParseHtmlTagProcessingInstruction(StringSlice& text);

  // The text with backslash escapes (when removeBackSlash is set) and character references
  // resolved. A text without a backslash or "&" to resolve comes back as the same view, so the
  // common case allocates nothing; otherwise the result is built in storage (cleared first,
  // and not to be the storage of text) and the view is of storage.
  static std::string_view Unescape(std::string_view text, std::string& storage,
                                   bool removeBackSlash = true);

  // The same as a new string.
  static std::string Unescape(std::string_view text, bool removeBackSlash = true);

 private:
  // The cursor steps of a StringSlice on a copy of its bounds, without the checks against its
  // text (the end is clamped to the text once).
  struct SliceReader {
    explicit SliceReader(const StringSlice& slice) noexcept
        : Data(slice.Text.data()), Start(slice.Start), End(slice.LastReadable()) {}

    bool IsEmpty() const noexcept { return Start > End; }
    char CurrentChar() const noexcept { return Start <= End ? Data[Start] : '\0'; }
    char NextChar() noexcept {
      if (Start >= End) {
        Start = End + 1;
        return '\0';
      }
      return Data[++Start];
    }
    char PeekChar(int n) const noexcept {
      const long long index = static_cast<long long>(Start) + n;
      return (n >= 0 && index <= End) ? Data[index] : '\0';
    }

    const char* Data;
    int Start;
    int End;
  };

  template <class TReader>
  static int ScanEntityWith(TReader& slice, int& numericEntity, int& namedEntityStart,
                            int& namedEntityLength);

  // Moves the cursor to `index` (an absolute position in its text).
  static void MoveTo(StringSlice& text, std::size_t index) noexcept {
    text.Start = static_cast<int>(index);
  }

  // The characters from the cursor through the slice's end.
  static std::string_view Rest(const StringSlice& text) noexcept { return text.AsSpan(); }

  // Finds `end` in the slice from the cursor on and moves the cursor past it.
  static bool SkipPast(StringSlice& text, std::string_view end) noexcept;
};

template <class TReader>
int HtmlHelper::ScanEntityWith(TReader& slice, int& numericEntity, int& namedEntityStart,
                               int& namedEntityLength) {
  numericEntity = 0;
  namedEntityStart = 0;
  namedEntityLength = 0;
  if (slice.IsEmpty() || slice.CurrentChar() != '&') return 0;
  // The shortest reference, "&#1;", takes four characters.
  if (slice.End - slice.Start < 3 || slice.PeekChar(3) == '\0') return 0;

  char c = slice.NextChar();
  if (c == '#') {
    c = slice.NextChar();
    int digits = 0;
    int value = 0;
    if (c == 'x' || c == 'X') {
      c = slice.NextChar();
      for (;;) {
        int digit;
        if (c >= '0' && c <= '9') {
          digit = c - '0';
        } else if ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) {
          digit = (c | 0x20) - 'a' + 10;
        } else {
          break;
        }
        if (++digits > 6) return 0;
        value = value * 16 + digit;
        c = slice.NextChar();
      }
      if (c != ';' || digits == 0) return 0;
      numericEntity = value;
      return 4 + digits;
    }
    while (CharHelper::IsAsciiDigit(c)) {
      if (++digits > 7) return 0;
      value = value * 10 + (c - '0');
      c = slice.NextChar();
    }
    if (c != ';' || digits == 0) return 0;
    numericEntity = value;
    return 3 + digits;
  }

  if (!CharHelper::IsAsciiLetter(c)) return 0;
  namedEntityStart = slice.Start;
  int length = 1;
  c = slice.NextChar();
  while (CharHelper::IsAsciiLetterOrDigit(c)) {
    if (++length > LongestEntityName) return 0;
    c = slice.NextChar();
  }
  if (c != ';' || length < 2) return 0;
  namedEntityLength = length;
  return 2 + length;
}

}  // namespace Zarodor::Helpers
