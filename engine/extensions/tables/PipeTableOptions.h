#pragma once

namespace Zarodor::Extensions::Tables {

/// The options of pipe tables.
class PipeTableOptions {
 public:
  /// A paragraph becomes a table only when its second line is a valid header separator; the
  /// first row is then a header row.
  bool HeaderSeparatorRequired = true;
  /// Every row is made exactly as wide as the first row; otherwise rows are padded to the
  /// widest row.
  bool ColumnCountFromHeader = false;
  /// Each column's width is its share of the separator's dashes, in percent; otherwise 0.
  bool ColumnWidthsFromSeparator = false;
};

}  // namespace Zarodor::Extensions::Tables
