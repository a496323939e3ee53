#pragma once

#include <vector>

#include "engine/parsers/ListItemParser.h"

namespace Zarodor::Parsers {

/// The base of the item parsers whose markers end with a delimiter ('.' or ')').
class OrderedListItemParser : public ListItemParser {
 public:
  /// The delimiters that may end a marker.
  std::vector<char> OrderedDelimiters = {'.', ')'};

 protected:
  OrderedListItemParser() : ListItemParser(/*isOrdered=*/true) {}

  /// True when the cursor is on one of `OrderedDelimiters`, which is then consumed and
  /// returned.
  bool TryParseDelimiter(BlockProcessor& state, char& orderedDelimiter);
};

}  // namespace Zarodor::Parsers
