#pragma once

#include "engine/syntax/ContainerBlock.h"

namespace Zarodor::Extensions::Tables {

/// A cell of a table row; its children are ordinary blocks.
class TableCell : public Syntax::ContainerBlock {
 public:
  explicit TableCell(Parsers::BlockParser* parser = nullptr) : ContainerBlock(parser) {}

  /// The column the cell starts in; -1: the cell's position within its row.
  int ColumnIndex = -1;
  /// Columns the cell covers.
  int ColumnSpan = 1;
  /// Rows the cell covers.
  int RowSpan = 1;
  /// Grid tables only: false while the cell continues into the next row.
  bool CanClose = true;
};

}  // namespace Zarodor::Extensions::Tables
