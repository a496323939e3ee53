#pragma once

#include "engine/helpers/StringSlice.h"
#include "engine/parsers/InlineParser.h"

namespace Zarodor::Parsers::Inlines {

/// Soft and hard line breaks inside paragraphs.
class LineBreakInlineParser : public InlineParser {
 public:
  LineBreakInlineParser();

  /// Every line break is hard (the soft-breaks-as-hard-breaks extension sets it).
  bool EnableSoftAsHard = false;

  /// At a line ending inside a paragraph: a `LineBreakInline`, hard when two spaces end the
  /// line. Other leaves keep their line endings as text.
  bool Match(InlineProcessor& processor, Helpers::StringSlice& slice) override;
};

}  // namespace Zarodor::Parsers::Inlines
