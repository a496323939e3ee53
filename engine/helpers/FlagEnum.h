#pragma once

#include <type_traits>

namespace Zarodor::Helpers {

/// True for an enum class whose values are bit flags. Specialise it after the enum's namespace
/// and bring the operators below into that namespace with using-declarations, so that
/// argument-dependent lookup finds them wherever the enum is used.
template <class E>
inline constexpr bool IsFlagEnum = false;

/// An enum class that opted in through `IsFlagEnum`.
template <class E>
concept FlagEnum = std::is_enum_v<E> && IsFlagEnum<E>;

template <FlagEnum E>
constexpr E operator|(E a, E b) noexcept {
  using Bits = std::underlying_type_t<E>;
  return static_cast<E>(static_cast<Bits>(a) | static_cast<Bits>(b));
}
template <FlagEnum E>
constexpr E operator&(E a, E b) noexcept {
  using Bits = std::underlying_type_t<E>;
  return static_cast<E>(static_cast<Bits>(a) & static_cast<Bits>(b));
}
template <FlagEnum E>
constexpr E& operator|=(E& a, E b) noexcept {
  return a = a | b;
}
template <FlagEnum E>
constexpr E& operator&=(E& a, E b) noexcept {
  return a = a & b;
}

/// Whether `value` has every flag of `flags`.
template <FlagEnum E>
constexpr bool HasFlag(E value, E flags) noexcept {
  return (value & flags) == flags;
}

}  // namespace Zarodor::Helpers
