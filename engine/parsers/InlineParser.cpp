/*
 * Holds the out-of-line defaults that inline parsers inherit.
 */
#include "engine/parsers/InlineParser.h"

namespace Zarodor::Parsers {

InlineParser::~InlineParser() = default;

std::bitset<128> InlineParser::RefusedBeforeOpening(char32_t /*opening*/) const {
  // A copy: later changes to the field don't reach the caller.
  return RefusedBefore;
}

}  // namespace Zarodor::Parsers
