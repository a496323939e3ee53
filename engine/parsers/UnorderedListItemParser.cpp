/*
 * Accepts the bullet at the current position, records it in the result and steps past it; the
 * pending bullet type has no influence.
 */
#include "engine/parsers/UnorderedListItemParser.h"

#include "engine/parsers/BlockProcessor.h"

namespace Zarodor::Parsers {

UnorderedListItemParser::UnorderedListItemParser() { OpeningCharacters = {U'-', U'+', U'*'}; }

bool UnorderedListItemParser::TryParse(BlockProcessor& state, char /*pendingBulletType*/,
                                       ListInfo& result) {
  const char c = state.CurrentChar();
  result = ListInfo(c);
  StepOverMarkerChar(state, c);
  return true;
}

}  // namespace Zarodor::Parsers
