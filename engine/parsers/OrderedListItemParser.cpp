#include "engine/parsers/OrderedListItemParser.h"

#include "engine/parsers/BlockProcessor.h"

namespace Zarodor::Parsers {

bool OrderedListItemParser::TryParseDelimiter(BlockProcessor& state, char& orderedDelimiter) {
  const char c = state.CurrentChar();
  // A plain loop: the list is short, and std::find unrolls for long ones.
  if (c != '\0') {
    for (const char delimiter : OrderedDelimiters) {
      if (delimiter != c) continue;
      orderedDelimiter = c;
      StepOverMarkerChar(state, c);
      return true;
    }
  }
  orderedDelimiter = '\0';
  return false;
}

}  // namespace Zarodor::Parsers
