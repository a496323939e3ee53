#pragma once

#include "engine/helpers/StringSlice.h"
#include "engine/syntax/QuoteBlock.h"

namespace Zarodor::Extensions::Alerts {

/// A top-level block quote turned into a call-out box by a `[!KIND]` marker line; it takes over
/// the quote's place and children.
class AlertBlock final : public Syntax::QuoteBlock {
 public:
  /// `kind`: the letters between "[!" and "]".
  explicit AlertBlock(const Helpers::StringSlice& kind) noexcept
      : QuoteBlock(nullptr), Kind(kind) {}

  Helpers::StringSlice Kind;
  /// From just after the ']' to the end of the marker line.
  Helpers::StringSlice TriviaSpaceAfterKind;
};

}  // namespace Zarodor::Extensions::Alerts
