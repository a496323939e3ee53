#pragma once

#include <string>

#include "engine/parsers/InlineParser.h"

namespace Zarodor::Extensions::Mathematics {

/// Inline formulas: text between an opening run of one or two '$' and a closing run at least
/// as long, on one line, with white space or punctuation outside both runs.
class MathInlineParser : public Parsers::InlineParser {
 public:
  MathInlineParser();

  /// The class every inline formula gets; empty: none.
  std::string DefaultClass = "math";

  bool Match(Parsers::InlineProcessor& processor, Helpers::StringSlice& slice) override;
};

}  // namespace Zarodor::Extensions::Mathematics
