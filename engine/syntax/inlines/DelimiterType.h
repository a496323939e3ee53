#pragma once

#include <cstdint>

namespace Zarodor::Syntax::Inlines {

/// Whether a delimiter run can open, close, or both (flags).
enum class DelimiterType : std::uint8_t {
  None = 0,
  Open = 1,
  Close = 2,
};

constexpr DelimiterType operator|(DelimiterType a, DelimiterType b) noexcept {
  return static_cast<DelimiterType>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr DelimiterType operator&(DelimiterType a, DelimiterType b) noexcept {
  return static_cast<DelimiterType>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr DelimiterType& operator|=(DelimiterType& a, DelimiterType b) noexcept {
  return a = a | b;
}
constexpr DelimiterType& operator&=(DelimiterType& a, DelimiterType b) noexcept {
  return a = a & b;
}
constexpr DelimiterType operator~(DelimiterType a) noexcept {
  return static_cast<DelimiterType>(~static_cast<std::uint8_t>(a) & 3);
}
/// Whether `value` has every flag of `flags`.
constexpr bool HasFlag(DelimiterType value, DelimiterType flags) noexcept {
  return (value & flags) == flags;
}

}  // namespace Zarodor::Syntax::Inlines
