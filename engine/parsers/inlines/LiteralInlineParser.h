#pragma once

#include <functional>

#include "engine/helpers/StringSlice.h"
#include "engine/parsers/InlineParser.h"

namespace Zarodor::Parsers::Inlines {

/// The fallback inline parser: takes the text up to the next character at which some parser of
/// the list may start, as a literal. It always succeeds. Each inline processor has its own
/// instance, outside the pipeline's list.
class LiteralInlineParser final : public InlineParser {
 public:
  /// Called after each match that left a literal as the processor's `Inline()`, with the
  /// processor and the slice (already past the literal).
  using PostMatchDelegate = std::function<void(InlineProcessor&, Helpers::StringSlice&)>;

  /// Handlers extensions install for one parse (the processor clears it when it is reset).
  PostMatchDelegate PostMatch;

  bool Match(InlineProcessor& processor, Helpers::StringSlice& slice) override;
};

}  // namespace Zarodor::Parsers::Inlines
