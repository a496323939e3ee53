#pragma once

#include "engine/helpers/StringSlice.h"
#include "engine/parsers/InlineParser.h"

namespace Zarodor::Parsers::Inlines {

/// Backslash escapes of ASCII punctuation, and hard line breaks written as a backslash at the
/// end of a line.
class EscapeInlineParser : public InlineParser {
 public:
  EscapeInlineParser();

  /// At a backslash: a one-character `LiteralInline` for an escaped punctuation character, a
  /// hard `LineBreakInline` before a line ending; anything else is left as text.
  bool Match(InlineProcessor& processor, Helpers::StringSlice& slice) override;
};

}  // namespace Zarodor::Parsers::Inlines
