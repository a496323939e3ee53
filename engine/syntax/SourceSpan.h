#pragma once

#include <cstdint>

namespace Zarodor::Syntax {

/// A range of byte offsets into the source text, both ends inclusive.
/// The empty span is (0, -1): any span whose Start is past its End is empty.
struct SourceSpan {
  std::int32_t Start = 0;
  std::int32_t End = -1;

  constexpr SourceSpan() noexcept = default;
  constexpr SourceSpan(std::int32_t start, std::int32_t end) noexcept : Start(start), End(end) {}

  /// The canonical empty span (0, -1).
  static constexpr SourceSpan Empty() noexcept { return SourceSpan(); }

  constexpr bool IsEmpty() const noexcept { return Start > End; }

  /// End - Start + 1; 0 for the canonical empty span.
  constexpr std::int32_t Length() const noexcept { return End - Start + 1; }

  friend constexpr bool operator==(const SourceSpan&, const SourceSpan&) noexcept = default;
};

}  // namespace Zarodor::Syntax
