#pragma once

#include <cstdint>

namespace Zarodor::Parsers {

/// A block parser's answer to `TryOpen` and `TryContinue`.
enum class BlockState : std::int32_t {
  /// Not opened / not continued.
  None = 0,
  /// (From TryContinue) leave this block untouched and ask the next open block.
  Skip = 1,
  /// The block takes the line and stays open; the line is appended to a leaf block.
  Continue = 2,
  /// As Continue, but the line is not appended and the rest of it is not processed.
  ContinueDiscard = 3,
  /// The line is appended to a leaf block; the block is closed when the line ends.
  Break = 4,
  /// The block is closed; the line is consumed and not appended.
  BreakDiscard = 5,
};

}  // namespace Zarodor::Parsers
