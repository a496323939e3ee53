#pragma once

// A read-only view of a text, like std::string_view, in 12 bytes with byte alignment: the text
// of every `StringSlice`, so that a slice packs into 21 bytes and a literal inline into the tail
// of its base class. It converts to and from std::string_view and offers the string_view
// members the slices' users read. A text longer than 4 GiB - 1 bytes is seen through its first
// 4 GiB - 1 bytes (every index into a slice's text is an int anyway).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/helpers/SizeIs.h"

namespace Zarodor::Helpers {

class CompactStringView {
 public:
  static constexpr std::size_t npos = std::string_view::npos;

  /// A null, empty view.
  constexpr CompactStringView() noexcept = default;
  constexpr CompactStringView(std::string_view text) noexcept  // NOLINT: converts like a view
      : data_(text.data()),
        size_(text.size() < MaxSize ? static_cast<std::uint32_t>(text.size()) : MaxSize) {}

  constexpr operator std::string_view() const noexcept {  // NOLINT: converts like a view
    return std::string_view(data_, size_);
  }
  constexpr std::string_view View() const noexcept { return std::string_view(data_, size_); }

  constexpr const char* data() const noexcept { return data_; }
  constexpr std::size_t size() const noexcept { return size_; }
  constexpr std::size_t length() const noexcept { return size_; }
  constexpr bool empty() const noexcept { return size_ == 0; }
  constexpr const char* begin() const noexcept { return data_; }
  constexpr const char* end() const noexcept { return data_ + size_; }

  /// Unchecked, like std::string_view's.
  constexpr char operator[](std::size_t index) const noexcept { return data_[index]; }
  /// As std::string_view::substr (std::out_of_range for a start past the end).
  constexpr std::string_view substr(std::size_t start = 0, std::size_t count = npos) const {
    return View().substr(start, count);
  }

  friend constexpr bool operator==(CompactStringView a, std::string_view b) noexcept {
    return a.View() == b;
  }

 private:
  static constexpr std::uint32_t MaxSize = UINT32_MAX;

  // Byte-aligned (the processors read such fields unaligned at no cost), so that neither the
  // view nor the slice holding it has padding.
  const char* data_ __attribute__((packed)) = nullptr;
  std::uint32_t size_ __attribute__((packed)) = 0;
};

static_assert(SizeIs<sizeof(CompactStringView), 12>() && alignof(CompactStringView) == 1);

}  // namespace Zarodor::Helpers
