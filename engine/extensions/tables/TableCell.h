#pragma once

#include "engine/helpers/SizeIs.h"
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

// Holds only numbers and tree links; its store, events and child array are the arena's once
// Arena::New made it there: the arena need not run its destructor. A new member anywhere in the
// class chain changes the size checked here: make sure it owns nothing, then update it.
static_assert(Zarodor::Helpers::SizeIs<sizeof(Zarodor::Extensions::Tables::TableCell), 104>());
template <>
inline constexpr bool
    Zarodor::Helpers::ArenaSkipsDestructor<Zarodor::Extensions::Tables::TableCell> = true;
