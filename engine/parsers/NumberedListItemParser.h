#pragma once

#include "engine/parsers/OrderedListItemParser.h"

namespace Zarodor::Parsers {

/// Decimal markers: one to nine digits followed by '.' or ')'.
class NumberedListItemParser : public OrderedListItemParser {
 public:
  NumberedListItemParser();

  bool TryParse(BlockProcessor& state, char pendingBulletType, ListInfo& result) override;
};

}  // namespace Zarodor::Parsers
