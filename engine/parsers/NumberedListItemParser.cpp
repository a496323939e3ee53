/*
 * Reads a decimal list marker in two steps: it scans the digits directly in the line's text, then
 * moves the cursor past them so that the base class can match and consume the delimiter. `result`
 * is written only once both steps succeed.
 */
#include "engine/parsers/NumberedListItemParser.h"

#include "engine/helpers/CharHelper.h"
#include "engine/parsers/BlockProcessor.h"

namespace Zarodor::Parsers {

using Helpers::CharHelper;

NumberedListItemParser::NumberedListItemParser() {
  OpeningCharacters.reserve(10);
  for (char32_t c = U'0'; c <= U'9'; ++c) OpeningCharacters.push_back(c);
}

bool NumberedListItemParser::TryParse(BlockProcessor& state, char /*pendingBulletType*/,
                                      ListInfo& result) {
  // The digits are read straight from the text: each takes one column.
  const std::string_view text = state.Line().Text;
  const int start = state.Start();
  const int stop = state.Line().LastReadable();
  int firstNonZero = -1;
  int end = start;
  while (end <= stop && CharHelper::IsAsciiDigit(text[static_cast<std::size_t>(end)])) {
    if (firstNonZero < 0 && text[static_cast<std::size_t>(end)] != '0') firstNonZero = end;
    ++end;
  }
  const int countDigits = end - start;
  // A tenth digit refuses the marker before the cursor has moved; a missing delimiter, found
  // later, leaves the cursor after the digits.
  if (countDigits == 0 || countDigits > 9) return false;
  state.SetCursor(end, state.Column() + countDigits);
  const int lastDigit = end - 1;

  char orderedDelimiter;
  if (!TryParseDelimiter(state, orderedDelimiter)) return false;

  // Leading zeros are dropped, but one digit stays: "007" gives "7", "010" gives "10" and "000"
  // gives "0".
  const int numberStart = firstNonZero < 0 ? lastDigit : firstNonZero;
  result = ListInfo('1');
  if (numberStart == lastDigit) {
    result.OrderedStart = CharHelper::SmallNumberStrings[static_cast<std::size_t>(
        text[static_cast<std::size_t>(lastDigit)] - '0')];
  } else {
    result.OrderedStart = text.substr(static_cast<std::size_t>(numberStart),
                                      static_cast<std::size_t>(lastDigit - numberStart + 1));
  }
  result.OrderedDelimiter = orderedDelimiter;
  result.DefaultOrderedStart = CharHelper::SmallNumberStrings[1];
  // Unlike `OrderedStart`, this slice keeps the leading zeros: "007." gives "007", without the
  // delimiter.
  result.SourceBullet = Helpers::StringSlice(text, start, lastDigit);
  return true;
}

}  // namespace Zarodor::Parsers
