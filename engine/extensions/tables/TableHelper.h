#pragma once

#include <optional>

#include "engine/extensions/tables/TableColumnAlign.h"
#include "engine/helpers/StringSlice.h"

namespace Zarodor::Extensions::Tables {

/// Reading the column markers that both table syntaxes share.
class TableHelper {
 public:
  TableHelper() = delete;

  /// Reads an optional ':', a run of `delimiterChar` and an optional ':', each with white space
  /// around, and moves `slice` past them. A `delimiterChar` of '\0' accepts '=' or '-' and is
  /// set to the one found. False when the run is empty (or, with '\0', when neither is there).
  static bool ParseColumnHeaderDetect(Helpers::StringSlice& slice, char& delimiterChar,
                                      std::optional<TableColumnAlign>& alignment,
                                      int& delimiterCount);

  /// `slice.TrimEnd()`, with trailing ASCII white space dropped without decoding: a cell's text
  /// is trimmed once per cell.
  static void TrimEnd(Helpers::StringSlice& slice);

  /// `slice.IsEmptyOrWhitespace()`, with ASCII text read without decoding.
  static bool IsEmptyOrWhitespace(const Helpers::StringSlice& slice);
};

}  // namespace Zarodor::Extensions::Tables
