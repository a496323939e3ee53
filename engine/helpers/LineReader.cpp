/*
 * Raises the error for a text that CheckTextLength refuses, kept out of the header's inline code.
 */
#include "engine/helpers/LineReader.h"

#include "engine/helpers/ThrowHelper.h"

namespace Zarodor::Helpers {

// INT_MAX + 1 is 2147483648, the figure written in the message below; changing the limit alone
// stops the build.
static_assert(LineReader::MaxTextLength + 1 == std::size_t{1} << 31, "the message names the limit");

void LineReader::TextTooLong() {
  ThrowHelper::ArgumentOutOfRangeException(
      "The text is too large: texts of 2 GiB (2147483648 bytes) or more are not supported.",
      "text");
}

}  // namespace Zarodor::Helpers
