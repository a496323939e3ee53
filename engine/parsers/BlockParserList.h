#pragma once

#include <utility>

#include "engine/helpers/OrderedList.h"
#include "engine/parsers/BlockParser.h"
#include "engine/parsers/ParserList.h"

namespace Zarodor::Parsers {

class BlockProcessor;

/// The block parsers of a pipeline, indexed by opening character.
class BlockParserList : public ParserList<BlockParser, BlockProcessor> {
 public:
  explicit BlockParserList(Helpers::OrderedList<BlockParser> parsers)
      : ParserList<BlockParser, BlockProcessor>(std::move(parsers)) {}
};

}  // namespace Zarodor::Parsers
