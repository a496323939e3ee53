#pragma once

#include <string>
#include <string_view>

#include "engine/helpers/StringSlice.h"
#include "engine/parsers/InlineParser.h"

namespace Zarodor::Parsers::Inlines {

/// Entity and numeric character references ("&amp;", "&#35;", "&#x22;").
class HtmlEntityParser : public InlineParser {
 public:
  HtmlEntityParser();

  /// Whether a complete reference that decodes starts at the slice's '&'; the slice does not
  /// move. `match` is the reference's length, `literal` its decoded text.
  static bool TryParse(const Helpers::StringSlice& slice, std::string& literal, int& match);

  /// The same without a copy: `literal` views the entity table's static text for a named
  /// reference, or `storage` (which receives the decoded text) for a numeric one.
  static bool TryParse(const Helpers::StringSlice& slice, std::string_view& literal, int& match,
                       std::string& storage);

  /// At '&': an `HtmlEntityInline`; a reference that is unknown or incomplete is left as text.
  bool Match(InlineProcessor& processor, Helpers::StringSlice& slice) override;
};

}  // namespace Zarodor::Parsers::Inlines
