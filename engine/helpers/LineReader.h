#pragma once

#include <string_view>

#include "engine/helpers/StringSlice.h"

namespace Zarodor::Helpers {

// Cuts a whole text into lines without copying. Moves only forward; after the end it keeps
// returning the end slice, whose Text is null.
struct LineReader {
  // The whole source.
  std::string_view Text;
  // Index of the first character of the next line.
  int Position = 0;

  explicit LineReader(std::string_view text) noexcept : Text(text) {}

  // The next line with its ending ("\n", "\r\n" or a lone "\r"), or, at the end, a slice whose
  // Text is null (Text.data() == nullptr). A final line ending produces no empty last line.
  StringSlice ReadLine() noexcept;
};

}  // namespace Zarodor::Helpers
