#include "engine/helpers/FastStringWriter.h"

namespace Zarodor::Helpers {

FastStringWriter::FastStringWriter()
    : buffer_(std::make_unique_for_overwrite<char[]>(InitialCapacity)),
      capacity_(InitialCapacity) {}

FastStringWriter::~FastStringWriter() = default;

void FastStringWriter::SetNewLine(std::string_view value) {
  newLine_.assign(value);
  TextWriter::SetNewLine(value);
}

void FastStringWriter::Grow(std::size_t count) {
  // At least double, so that a run of single characters costs amortised constant time.
  const std::size_t capacity = std::max(position_ + count, capacity_ * 2);
  auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
  std::copy_n(buffer_.get(), position_, buffer.get());
  buffer_ = std::move(buffer);
  capacity_ = capacity;
}

}  // namespace Zarodor::Helpers
