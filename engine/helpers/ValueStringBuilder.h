#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "engine/helpers/CharArrayPool.h"

namespace Zarodor::Helpers {

/// Builds a string in a caller's buffer (normally `StackBufferSize` characters on the stack) and
/// moves to arrays rented from a `CharArrayPool` only when the text outgrows it:
///
///     char buffer[ValueStringBuilder::StackBufferSize];
///     ValueStringBuilder builder(buffer);
///     builder.Append("...");
///     std::string text = builder.ToString();
///
/// Lives only on the stack; never copied or moved. `ToString` ends its use (the builder is then
/// empty); the destructor gives a rented array back if `ToString` was never reached.
class ValueStringBuilder {
 public:
  static constexpr std::size_t StackBufferSize = 256;

  explicit ValueStringBuilder(std::span<char> initialBuffer,
                              CharArrayPool& pool = CharArrayPool::Shared()) noexcept
      : buffer_(initialBuffer), pool_(&pool) {}
  ~ValueStringBuilder() { Dispose(); }

  ValueStringBuilder(const ValueStringBuilder&) = delete;
  ValueStringBuilder& operator=(const ValueStringBuilder&) = delete;

  /// Number of characters built.
  std::size_t Length() const noexcept { return position_; }
  /// Truncates (or, within the capacity, extends over unspecified characters) the text.
  void SetLength(std::size_t length) noexcept { position_ = std::min(length, buffer_.size()); }
  std::size_t Capacity() const noexcept { return buffer_.size(); }

  char& operator[](std::size_t index) noexcept { return buffer_[index]; }
  char operator[](std::size_t index) const noexcept { return buffer_[index]; }

  /// The text built so far; valid until the next append.
  std::string_view AsView() const noexcept { return std::string_view(buffer_.data(), position_); }

  void Append(char c) {
    if (position_ < buffer_.size()) [[likely]] {
      buffer_[position_++] = c;
    } else {
      GrowAndAppend(c);
    }
  }

  void Append(char c, std::size_t count) {
    if (count > buffer_.size() - position_) Grow(count);
    std::fill_n(buffer_.data() + position_, count, c);
    position_ += count;
  }

  void Append(std::string_view text) {
    if (text.size() > buffer_.size() - position_) Grow(text.size());
    std::copy_n(text.data(), text.size(), buffer_.data() + position_);
    position_ += text.size();
  }

  void GrowAndAppend(char c);

  /// Makes room for `count` more characters: rents an array of at least the larger of
  /// Length() + count and twice the capacity, and gives the previous rented one back.
  void Grow(std::size_t count);

  /// The text built; then the builder is disposed.
  std::string ToString();

  /// Gives a rented array back and empties the builder.
  void Dispose() noexcept;

  /// The rented array in use, or null while the caller's buffer suffices (for tests).
  const char* PooledArray() const noexcept { return pooledArray_.data(); }

 private:
  std::span<char> pooledArray_;
  std::size_t position_ = 0;
  std::span<char> buffer_;
  CharArrayPool* pool_;
};

}  // namespace Zarodor::Helpers
