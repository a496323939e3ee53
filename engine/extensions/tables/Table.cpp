/*
 * Checks that a table's rows fit its column definitions, and evens out row widths. Rows and cells
 * are reached through RowAt and CellAt, so a child of a wrong class raises std::bad_cast instead
 * of being skipped. IsValid adds up column spans row by row and hands over to FitsWithRowSpans at
 * the first row span above one. The two normalizations choose a target width and count the cells
 * held; PadRows then adds cells or only records the width in RowWidth.
 */
#include "engine/extensions/tables/Table.h"

#include <algorithm>
#include <typeinfo>

#include "engine/extensions/tables/TableCell.h"
#include "engine/extensions/tables/TableRow.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/NodeCapabilities.h"
#include "engine/syntax/TypeTest.h"

namespace Zarodor::Extensions::Tables {

void Table::RegisterCapabilities() {
  using Syntax::Capabilities::DirectionSource;
  Syntax::NodeCapability<Syntax::Capabilities::Role>::Register<Table>(
      Syntax::Capabilities::BlockRole::Table);
  Syntax::NodeCapability<Syntax::Capabilities::Direction>::Register<TableRow>(
      DirectionSource::NotItsOwn);
  Syntax::NodeCapability<Syntax::Capabilities::Direction>::Register<TableCell>(
      DirectionSource::NotItsOwn);
}

TableRow& Table::RowOfOtherClassAt(int index) const {
  // RowAt comes here when its exact class comparison fails, so a row of a derived class is still
  // accepted.
  auto* row = Syntax::As<TableRow>((*this)[index]);
  if (row == nullptr) throw std::bad_cast();
  return *row;
}

TableCell& Table::CellOfOtherClassAt(const TableRow& row, int index) {
  auto* cell = Syntax::As<TableCell>(row[index]);
  if (cell == nullptr) throw std::bad_cast();
  return *cell;
}

bool Table::IsValid() const {
  const int rowCount = Count();
  if (rowCount == 0) return false;
  const auto columnCount = static_cast<long long>(ColumnDefinitions.size());
  // Without row spans a row's width is its own cells': no array of widths is needed.
  for (int i = 0; i < rowCount; ++i) {
    const TableRow& row = RowAt(i);
    // Wider than int, so that adding up large column spans cannot overflow.
    long long width = 0;
    for (int j = 0; j < row.Count(); ++j) {
      const TableCell& cell = CellAt(row, j);
      // The width so far is dropped and the count restarts at row 0, because a cell reaching down
      // also widens the rows below it.
      if (cell.RowSpan > 1) return FitsWithRowSpans(columnCount);
      width += cell.ColumnSpan;
    }
    if (width > columnCount) return false;
  }
  return true;
}

bool Table::FitsWithRowSpans(long long columnCount) const {
  const int rowCount = Count();
  std::vector<long long> widths(static_cast<std::size_t>(rowCount), 0);
  for (int i = 0; i < rowCount; ++i) {
    const TableRow& row = RowAt(i);
    for (int j = 0; j < row.Count(); ++j) {
      const TableCell& cell = CellAt(row, j);
      widths[static_cast<std::size_t>(i)] += cell.ColumnSpan;
      // Runs from the farthest row back, so a span past the end is found before anything is added.
      // A cell in row 1 with RowSpan 3 adds its columns to rows 3 and 2 of a four-row table; with
      // three rows, 1 + 2 >= 3 fails at once.
      for (int k = cell.RowSpan - 1; k >= 1; --k) {
        if (i + k >= rowCount) return false;
        widths[static_cast<std::size_t>(i + k)] += cell.ColumnSpan;
      }
    }
    // Row i's width is final here: the spans from rows above were added in earlier passes.
    if (widths[static_cast<std::size_t>(i)] > columnCount) return false;
  }
  return true;
}

void Table::PadRows(Syntax::MarkdownDocument& document, int width, long long sourceCells,
                    TablePadding padding) {
  long long missing = 0;
  for (int i = 0; i < Count(); ++i) missing += std::max(0, width - RowAt(i).Count());
  // One row of 10 cells over nine rows of 1 holds 19 cells and lacks 81; 81 > 76, so nothing is
  // padded and RowWidth keeps its value.
  if (missing > 4 * sourceCells) return;
  if (padding == TablePadding::WhenWritten) {
    RowWidth = width;
    return;
  }
  for (int i = 0; i < Count(); ++i) {
    TableRow& row = RowAt(i);
    while (row.Count() < width) row.Add(document.New<TableCell>());
  }
}

void Table::NormalizeUsingMaxWidth(Syntax::MarkdownDocument& document, TablePadding padding) {
  int width = 0;
  long long cells = 0;
  for (int i = 0; i < Count(); ++i) {
    const int count = RowAt(i).Count();
    width = std::max(width, count);
    cells += count;
  }
  PadRows(document, width, cells, padding);
}

void Table::NormalizeUsingHeaderRow(Syntax::MarkdownDocument& document, TablePadding padding) {
  if (Count() == 0) return;
  const int width = RowAt(0).Count();
  long long cells = 0;
  for (int i = 0; i < Count(); ++i) {
    TableRow& row = RowAt(i);
    while (row.Count() > width) row.RemoveAt(row.Count() - 1);
    // Counted after the cut, so dropped cells do not raise the padding bound. The cut stands even
    // when PadRows then declines to pad.
    cells += row.Count();
  }
  PadRows(document, width, cells, padding);
}

}  // namespace Zarodor::Extensions::Tables
