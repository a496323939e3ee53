#pragma once

#include <cstdint>

#include "engine/helpers/FlagEnum.h"

namespace Zarodor::Syntax::Inlines {

/// Whether a delimiter run can open, close, or both (flags).
enum class DelimiterType : std::uint8_t {
  None = 0,
  Open = 1,
  Close = 2,
};

}  // namespace Zarodor::Syntax::Inlines

template <>
inline constexpr bool Zarodor::Helpers::IsFlagEnum<Zarodor::Syntax::Inlines::DelimiterType> = true;

namespace Zarodor::Syntax::Inlines {

using Helpers::HasFlag;
using Helpers::operator|;
using Helpers::operator&;
using Helpers::operator|=;
using Helpers::operator&=;

/// The complement within the two flags.
constexpr DelimiterType operator~(DelimiterType a) noexcept {
  return static_cast<DelimiterType>(~static_cast<std::uint8_t>(a) & 3);
}

}  // namespace Zarodor::Syntax::Inlines
