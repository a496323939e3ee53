#include "engine/parsers/UnorderedListItemParser.h"

#include "engine/parsers/BlockProcessor.h"

namespace Zarodor::Parsers {

UnorderedListItemParser::UnorderedListItemParser() { OpeningCharacters = {U'-', U'+', U'*'}; }

bool UnorderedListItemParser::TryParse(BlockProcessor& state, char /*pendingBulletType*/,
                                       ListInfo& result) {
  result = ListInfo(state.CurrentChar());
  StepOverMarkerChar(state);
  return true;
}

}  // namespace Zarodor::Parsers
