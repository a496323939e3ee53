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
  const int start = state.Start();
  int firstNonZero = -1;
  int lastDigit = start;
  int countDigits = 0;
  char c = state.CurrentChar();
  while (CharHelper::IsAsciiDigit(c)) {
    lastDigit = state.Start();
    if (firstNonZero < 0 && c != '0') firstNonZero = lastDigit;
    ++countDigits;
    c = state.NextChar();
  }

  char orderedDelimiter;
  if (countDigits == 0 || countDigits > 9 || !TryParseDelimiter(state, orderedDelimiter))
    return false;

  const std::string_view text = state.Line.Text;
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
  result.SourceBullet = Helpers::StringSlice(text, start, lastDigit);
  return true;
}

}  // namespace Zarodor::Parsers
