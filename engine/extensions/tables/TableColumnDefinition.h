#pragma once

#include <optional>

#include "engine/extensions/tables/TableColumnAlign.h"

namespace Zarodor::Extensions::Tables {

/// One column of a table: its width and alignment.
class TableColumnDefinition {
 public:
  /// A percentage of the table width; 0: no width given.
  float Width = 0;
  /// Absent: no alignment.
  std::optional<TableColumnAlign> Alignment;
};

}  // namespace Zarodor::Extensions::Tables
