#pragma once

#include <cstdint>

namespace Zarodor::Extensions::EmphasisExtras {

/// Which emphasis kinds the emphasis-extras family adds (flags).
enum class EmphasisExtraOptions : std::uint32_t {
  None = 0,
  /// "~~a~~" as del.
  Strikethrough = 1,
  /// "~a~" as sub.
  Subscript = 2,
  /// "^a^" as sup.
  Superscript = 4,
  /// "++a++" as ins.
  Inserted = 8,
  /// "==a==" as mark.
  Marked = 16,
  /// All five kinds.
  Default = Strikethrough | Subscript | Superscript | Inserted | Marked,
};

constexpr EmphasisExtraOptions operator|(EmphasisExtraOptions a, EmphasisExtraOptions b) noexcept {
  return static_cast<EmphasisExtraOptions>(static_cast<std::uint32_t>(a) |
                                           static_cast<std::uint32_t>(b));
}

/// Whether `options` holds every flag of `flag`.
constexpr bool HasFlag(EmphasisExtraOptions options, EmphasisExtraOptions flag) noexcept {
  return (static_cast<std::uint32_t>(options) & static_cast<std::uint32_t>(flag)) ==
         static_cast<std::uint32_t>(flag);
}

}  // namespace Zarodor::Extensions::EmphasisExtras
