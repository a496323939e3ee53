#pragma once

#include <string>

#include "engine/helpers/NewLine.h"
#include "engine/helpers/StringSlice.h"

namespace Zarodor::Helpers {

// One source line of a leaf block.
struct StringLine {
  // Zero-based line number in the source document.
  int Line = 0;
  // Byte offset in the source of the first character of the source line.
  int Position = 0;
  // Column (tab stops of 4 expanded) at which Slice starts.
  int Column = 0;
  // The ending of the line.
  Zarodor::Helpers::NewLine NewLine = Zarodor::Helpers::NewLine::None;
  // The part of the line that belongs to the block.
  StringSlice Slice;

  constexpr StringLine() noexcept = default;

  // A line made from the slice alone: Line, Position and Column 0, the ending of the slice.
  constexpr explicit StringLine(const StringSlice& slice) noexcept
      : NewLine(slice.NewLine), Slice(slice) {}

  // The fields in their order.
  constexpr StringLine(int line, int position, int column, Zarodor::Helpers::NewLine newLine,
                       const StringSlice& slice) noexcept
      : Line(line), Position(position), Column(column), NewLine(newLine), Slice(slice) {}

  std::string ToString() const { return Slice.ToString(); }
};

}  // namespace Zarodor::Helpers
