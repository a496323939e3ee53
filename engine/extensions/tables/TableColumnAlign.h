#pragma once

#include <cstdint>

namespace Zarodor::Extensions::Tables {

/// The horizontal alignment of a table column.
enum class TableColumnAlign : std::int32_t {
  Left = 0,
  Center = 1,
  Right = 2,
};

}  // namespace Zarodor::Extensions::Tables
