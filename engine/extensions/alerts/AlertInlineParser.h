#pragma once

#include <string>
#include <string_view>

#include "engine/parsers/InlineParser.h"

namespace Zarodor::Syntax {
class QuoteBlock;
}  // namespace Zarodor::Syntax

namespace Zarodor::Extensions::Alerts {

/// Recognises a `[!KIND]` marker line opening a paragraph of a top-level block quote and turns
/// the whole quote into an `AlertBlock`; the marker line produces no inline. A marker line that
/// definition lists took as the first term of an entry opens the alert as well, and the term
/// goes.
class AlertInlineParser : public Parsers::InlineParser {
 public:
  AlertInlineParser();

  bool Match(Parsers::InlineProcessor& processor, Helpers::StringSlice& slice) override;

  /// "markdown-alert-" and the kind in lower case (invariant rules).
  static std::string AlertClassName(std::string_view kind);

 private:
  /// The top-level quote that the leaf being parsed opens a paragraph of, or null.
  static Syntax::QuoteBlock* AlertPlaceOf(const Parsers::InlineProcessor& processor);
};

}  // namespace Zarodor::Extensions::Alerts
