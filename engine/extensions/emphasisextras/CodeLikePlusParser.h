#pragma once

#include "engine/helpers/StringSlice.h"
#include "engine/parsers/InlineParser.h"

namespace Zarodor::Extensions::EmphasisExtras {

/// Reads a "++" of code-like prose as text, before the emphasis parser can pair it as an
/// insertion: one glued to a one-character word it does not wrap (`C++`, `i++`, `++i`, while
/// `++b++` wraps its word), and one between brackets that could neither open an insertion (no
/// text follows it) nor close one (no text before it), as in `C(++)`. Declines every other run.
class CodeLikePlusParser : public Parsers::InlineParser {
 public:
  CodeLikePlusParser();

  bool Match(Parsers::InlineProcessor& processor, Helpers::StringSlice& slice) override;
};

}  // namespace Zarodor::Extensions::EmphasisExtras
