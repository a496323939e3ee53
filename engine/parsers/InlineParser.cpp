#include "engine/parsers/InlineParser.h"

namespace Zarodor::Parsers {

InlineParser::~InlineParser() = default;

}  // namespace Zarodor::Parsers
