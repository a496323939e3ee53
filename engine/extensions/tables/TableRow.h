#pragma once

#include "engine/syntax/ContainerBlock.h"

namespace Zarodor::Extensions::Tables {

/// A row of a table; its children are `TableCell`s only.
class TableRow : public Syntax::ContainerBlock {
 public:
  explicit TableRow(Parsers::BlockParser* parser = nullptr) : ContainerBlock(parser) {}

  /// A header row: its cells are written as `th`.
  bool IsHeader = false;
};

}  // namespace Zarodor::Extensions::Tables
