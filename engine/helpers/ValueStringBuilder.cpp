/*
 * Moves the builder's text to a larger pooled array when it outgrows its buffer, and hands that
 * array back at the end.
 */
#include "engine/helpers/ValueStringBuilder.h"

namespace Zarodor::Helpers {

void ValueStringBuilder::GrowAndAppend(char c) {
  Grow(1);
  Append(c);
}

void ValueStringBuilder::Grow(std::size_t count) {
  // A full 256-character buffer grows to 512 for one more.
  const std::size_t length = std::max(position_ + count, buffer_.size() * 2);
  std::span<char> array = pool_->Rent(length);
  std::copy_n(buffer_.data(), position_, array.data());
  std::span<char> previous = pooledArray_;
  buffer_ = array;
  pooledArray_ = array;
  // Returned only after the copy, since the old text may lie in this array.
  if (previous.data() != nullptr) pool_->Return(previous);
}

std::string ValueStringBuilder::ToString() {
  std::string text(buffer_.data(), position_);
  Dispose();
  return text;
}

void ValueStringBuilder::Dispose() noexcept {
  // Members are cleared before the return, so a second Dispose, as after ToString, returns nothing
  // twice.
  std::span<char> array = pooledArray_;
  pooledArray_ = {};
  buffer_ = {};
  position_ = 0;
  if (array.data() != nullptr) pool_->Return(array);
}

}  // namespace Zarodor::Helpers
