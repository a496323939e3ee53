#pragma once

#include <cstddef>

namespace Zarodor::Helpers {

/// A size pin: `static_assert(Helpers::SizeIs<sizeof(X), 104>());`. The check runs inside the
/// template, so a failing pin names both numbers ("with ... Actual = 112; ... Expected = 104")
/// where a plain `sizeof(X) == 104` says only that the assertion failed.
template <std::size_t Actual, std::size_t Expected>
consteval bool SizeIs() {
  static_assert(Actual == Expected, "a pinned size changed: Actual is the size now");
  return true;
}

}  // namespace Zarodor::Helpers
