#pragma once

#include "engine/helpers/StringSlice.h"
#include "engine/parsers/InlineParser.h"

namespace Zarodor::Parsers::Inlines {

/// Autolinks ("<https://example.com>", "<me@example.com>") and raw inline HTML.
class AutolinkInlineParser : public InlineParser {
 public:
  AutolinkInlineParser();

  /// Raw inline HTML is recognised (switched off when the pipeline disallows HTML).
  bool EnableHtmlParsing = true;

  /// At '<': an `AutolinkInline`, else (with `EnableHtmlParsing`) an `HtmlInline`; anything
  /// else is left as text.
  bool Match(InlineProcessor& processor, Helpers::StringSlice& slice) override;

 protected:
  /// Comments, processing instructions, CDATA sections and declarations are not scanned when
  /// the leaf holds no terminator for them after the '<' (remembered across the leaf), which
  /// keeps a leaf of unterminated ones linear. The result is the same as without it; a derived
  /// class may switch it off to check that.
  bool rememberTerminators_ = true;
};

}  // namespace Zarodor::Parsers::Inlines
