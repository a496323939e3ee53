#pragma once

#include <cstdint>
#include <string_view>

namespace Zarodor::Helpers {

// The line ending that followed a text in the source. The two low bits of each value hold the
// ending's length; the other bits only keep the values distinct.
enum class NewLine : std::uint8_t {
  None = 0,
  CarriageReturn = 5,
  LineFeed = 9,
  CarriageReturnLineFeed = 18,
};

struct NewLineExtensions {
  NewLineExtensions() = delete;

  // "\r", "\n" or "\r\n"; "" for None and any other value.
  static constexpr std::string_view AsString(NewLine newLine) noexcept {
    switch (newLine) {
      case NewLine::CarriageReturn:
        return "\r";
      case NewLine::LineFeed:
        return "\n";
      case NewLine::CarriageReturnLineFeed:
        return "\r\n";
      default:
        return "";
    }
  }

  // The number of characters of the ending (0, 1 or 2).
  static constexpr int Length(NewLine newLine) noexcept {
    return static_cast<int>(static_cast<std::uint8_t>(newLine) & 3);
  }
};

}  // namespace Zarodor::Helpers
