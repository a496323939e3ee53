#include "engine/parsers/OrderedListItemParser.h"

#include <algorithm>

#include "engine/parsers/BlockProcessor.h"

namespace Zarodor::Parsers {

bool OrderedListItemParser::TryParseDelimiter(BlockProcessor& state, char& orderedDelimiter) {
  const char c = state.CurrentChar();
  if (c == '\0' ||
      std::find(OrderedDelimiters.begin(), OrderedDelimiters.end(), c) == OrderedDelimiters.end()) {
    orderedDelimiter = '\0';
    return false;
  }
  orderedDelimiter = c;
  StepOverMarkerChar(state);
  return true;
}

}  // namespace Zarodor::Parsers
