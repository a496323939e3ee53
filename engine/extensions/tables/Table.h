#pragma once

#include <typeinfo>
#include <vector>

#include "engine/extensions/tables/TableCell.h"
#include "engine/extensions/tables/TableColumnDefinition.h"
#include "engine/extensions/tables/TableRow.h"
#include "engine/syntax/ContainerBlock.h"

namespace Zarodor::Syntax {
class MarkdownDocument;
}  // namespace Zarodor::Syntax

namespace Zarodor::Extensions::Tables {

/// How `Table::NormalizeUsingMaxWidth` and `NormalizeUsingHeaderRow` give a short row its
/// missing cells: as default cells added to the row, or by `Table::RowWidth` alone, the
/// renderer writing them (a wide header over many short rows then holds no node per missing
/// cell).
enum class TablePadding { Cells, WhenWritten };

/// A table of either syntax: `TableRow` children holding `TableCell`s, and one column
/// definition per column. A child that is not a row (or a row child that is not a cell) breaks
/// the table's invariant: `IsValid` and the renderer raise std::bad_cast on it.
class Table : public Syntax::ContainerBlock {
 public:
  /// The grid-table parser, or none for pipe tables.
  explicit Table(Parsers::BlockParser* parser = nullptr) : ContainerBlock(parser) {}

  std::vector<TableColumnDefinition> ColumnDefinitions;

  /// The number of cells every row is written with: a row holding fewer is written with empty
  /// default cells after its own (0: each row as it is). Set by the normalizations with
  /// `TablePadding::WhenWritten`; the pipe-table parser pads that way.
  int RowWidth = 0;

  /// Whether the rows fit the column definitions: there is a row, no row (with the cells that
  /// span down into it) is wider than the definitions, and no row span reaches past the last row.
  bool IsValid() const;

  /// Pads every row with default cells (made in `document`) to the widest row. When that would
  /// add more than four times as many cells as the rows hold, the rows stay as they are: one
  /// wide row among many narrow ones must not multiply the output.
  void NormalizeUsingMaxWidth(Syntax::MarkdownDocument& document,
                              TablePadding padding = TablePadding::Cells);

  /// Makes every row exactly as wide as the first: longer rows lose their last cells, shorter
  /// ones get default cells, within the padding bound of `NormalizeUsingMaxWidth`.
  void NormalizeUsingHeaderRow(Syntax::MarkdownDocument& document,
                               TablePadding padding = TablePadding::Cells);

  /// The row at `index`; std::bad_cast when that child is not a row.
  TableRow& RowAt(int index) const {
    // Rows and cells are mostly of exactly their class: one comparison, no call.
    if (index >= 0 && index < Count()) {
      Syntax::Block* child = Children()[static_cast<std::size_t>(index)];
      if (&typeid(*child) == &typeid(TableRow)) return static_cast<TableRow&>(*child);
    }
    return RowOfOtherClassAt(index);
  }

  /// Registers what tables, rows and cells are to the families that ask (once per process is
  /// enough; both table extensions call it from their builder set-up): a table has the role
  /// `BlockRole::Table`, and a row or cell carries no direction of its own.
  static void RegisterCapabilities();

  /// The cell at `index` of `row`; std::bad_cast when that child is not a cell.
  static TableCell& CellAt(const TableRow& row, int index) {
    if (index >= 0 && index < row.Count()) {
      Syntax::Block* child = row.Children()[static_cast<std::size_t>(index)];
      if (&typeid(*child) == &typeid(TableCell)) return static_cast<TableCell&>(*child);
    }
    return CellOfOtherClassAt(row, index);
  }

 private:
  // `RowAt` and `CellAt` for a child of a derived class, of none, or out of range.
  TableRow& RowOfOtherClassAt(int index) const;
  static TableCell& CellOfOtherClassAt(const TableRow& row, int index);
  // `IsValid` for a table with a row span: each row's width holds the cells spanning into it.
  bool FitsWithRowSpans(long long columnCount) const;
  void PadRows(Syntax::MarkdownDocument& document, int width, long long sourceCells,
               TablePadding padding);
};

}  // namespace Zarodor::Extensions::Tables
