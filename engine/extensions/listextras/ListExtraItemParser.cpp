#include "engine/extensions/listextras/ListExtraItemParser.h"

#include <cstdint>
#include <string>

#include "engine/helpers/CharHelper.h"
#include "engine/parsers/BlockProcessor.h"

namespace Zarodor::Extensions::ListExtras {

using Helpers::CharHelper;

namespace {

constexpr std::int64_t MaximumStart = 999'999'999;

int RomanDigitValue(char c) noexcept {
  switch (c) {
    case 'i':
    case 'I':
      return 1;
    case 'v':
    case 'V':
      return 5;
    default:
      return 10;
  }
}

bool IsRomanDigit(char c, bool upperCase) noexcept {
  return upperCase ? (c == 'I' || c == 'V' || c == 'X') : (c == 'i' || c == 'v' || c == 'x');
}

// A start number as text that lives as long as the document.
std::string_view StartText(Parsers::BlockProcessor& state, std::int64_t value) {
  if (value < static_cast<std::int64_t>(CharHelper::SmallNumberStrings.size())) {
    return CharHelper::SmallNumberStrings[static_cast<std::size_t>(value)];
  }
  return state.Document()->CopyString(CharHelper::SmallNumberToString(static_cast<int>(value)));
}

}  // namespace

ListExtraItemParser::ListExtraItemParser() {
  OpeningCharacters.reserve(52);
  for (char32_t c = U'A'; c <= U'Z'; ++c) {
    OpeningCharacters.push_back(c);
    OpeningCharacters.push_back(c - U'A' + U'a');
  }
}

bool ListExtraItemParser::TryParse(Parsers::BlockProcessor& state, char pendingBulletType,
                                   Parsers::ListInfo& result) {
  const char c = state.CurrentChar();
  const bool roman = IsRomanDigit(c, /*upperCase=*/false) || IsRomanDigit(c, /*upperCase=*/true);
  const bool asRoman =
      roman && (pendingBulletType == '\0' || pendingBulletType == 'i' || pendingBulletType == 'I');
  // Most lines that begin with a letter are text: a letter marker is the letter and a delimiter,
  // and a numeral's first digit is followed by another digit of its case or the delimiter.
  const char next = state.Line().PeekChar(1);
  if (!IsOrderedDelimiter(next)) {
    if (!asRoman) return false;
    if (!IsRomanDigit(next, /*upperCase=*/c >= 'A' && c <= 'Z')) return false;
  }
  result = Parsers::ListInfo();
  const int markerStart = state.Start();
  if (asRoman) {
    if (!TryParseRoman(state, result)) return false;
  } else {
    ParseLetter(state, result);
  }
  if (!TryParseDelimiter(state, result.OrderedDelimiter)) return false;
  if (IsInitial(state, markerStart, result.OrderedDelimiter)) return false;
  // Like a decimal item, one that opens a list interrupts a paragraph only when it starts at 1,
  // so a wrapped line that begins with an initial ("Z. Name") stays in its paragraph.
  return pendingBulletType != '\0' || !InterruptsParagraph(state) || *result.OrderedStart == "1";
}

bool ListExtraItemParser::IsInitial(const Parsers::BlockProcessor& state, int markerStart,
                                    char delimiter) noexcept {
  const char letter = state.Line().Text[static_cast<std::size_t>(markerStart)];
  const bool upperCase = letter >= 'A' && letter <= 'Z';
  if (!upperCase || delimiter != '.' || state.Start() - markerStart != 2) return false;
  const char next = state.Line().PeekChar(0);
  return next != '\t' && !(next == ' ' && state.Line().PeekChar(1) == ' ');
}

bool ListExtraItemParser::InterruptsParagraph(const Parsers::BlockProcessor& state) noexcept {
  const Syntax::Block* last = state.LastBlock();
  return last != nullptr && last->IsParagraphBlock() && state.IsOpen(last);
}

bool ListExtraItemParser::TryParseRoman(Parsers::BlockProcessor& state, Parsers::ListInfo& result) {
  const char first = state.CurrentChar();
  const bool upperCase = first >= 'A' && first <= 'Z';
  const int start = state.Start();
  while (IsRomanDigit(state.NextChar(), upperCase)) {
  }
  // From the last digit back, a digit worth less than one after it is subtracted ("iix" is
  // 8). The sum is kept wide enough for any line, so a long numeral cannot overflow before it
  // is refused.
  const std::string_view text = state.Line().Text;
  std::int64_t value = 0;
  int largest = 0;
  for (int i = state.Start() - 1; i >= start; --i) {
    const int digit = RomanDigitValue(text[static_cast<std::size_t>(i)]);
    value += digit < largest ? -digit : digit;
    if (digit > largest) largest = digit;
  }
  // Subtraction can leave nothing positive ("IIIIIIIIIIX" is 0): no numeral, the line stays text.
  if (value < 1 || value > MaximumStart) return false;

  result.OrderedStart = StartText(state, value);
  result.BulletType = upperCase ? 'I' : 'i';
  result.DefaultOrderedStart = upperCase ? "I" : "i";
  return true;
}

void ListExtraItemParser::ParseLetter(Parsers::BlockProcessor& state, Parsers::ListInfo& result) {
  const char c = state.CurrentChar();
  const bool upperCase = c >= 'A' && c <= 'Z';
  result.OrderedStart =
      CharHelper::SmallNumberStrings[static_cast<std::size_t>(c - (upperCase ? 'A' : 'a') + 1)];
  result.BulletType = upperCase ? 'A' : 'a';
  result.DefaultOrderedStart = upperCase ? "A" : "a";
  state.NextChar();
}

}  // namespace Zarodor::Extensions::ListExtras
