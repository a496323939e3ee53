/*
 * Gives block parsers their default answers, under which a block may interrupt the open one, takes
 * no later line and is kept when closed.
 */
#include "engine/parsers/BlockParser.h"

#include <algorithm>

namespace Zarodor::Parsers {

BlockParser::~BlockParser() = default;

bool BlockParser::CanInterrupt(BlockProcessor&, Syntax::Block&) { return true; }

BlockState BlockParser::TryContinue(BlockProcessor&, Syntax::Block&) { return BlockState::None; }

bool BlockParser::Close(BlockProcessor&, Syntax::Block&) { return true; }

bool BlockParser::HasOpeningCharacter(char32_t c) const noexcept {
  return std::find(OpeningCharacters.begin(), OpeningCharacters.end(), c) !=
         OpeningCharacters.end();
}

}  // namespace Zarodor::Parsers
