/*
 * Fits single-character bullet markers into list item parsing, with the marker found handed back
 * through a ListInfo.
 */
#pragma once

#include "engine/parsers/ListItemParser.h"

namespace Zarodor::Parsers {

/// The bullets '-', '+' and '*'.
class UnorderedListItemParser : public ListItemParser {
 public:
  UnorderedListItemParser();

  bool TryParse(BlockProcessor& state, char pendingBulletType, ListInfo& result) override;
};

}  // namespace Zarodor::Parsers
