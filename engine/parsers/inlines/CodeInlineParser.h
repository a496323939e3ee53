#pragma once

#include "engine/helpers/StringSlice.h"
#include "engine/parsers/InlineParser.h"

namespace Zarodor::Parsers::Inlines {

/// Code spans: text between two backtick runs of the same length.
class CodeInlineParser : public InlineParser {
 public:
  CodeInlineParser();

  /// At a backtick: a `CodeInline` up to the next run of exactly the opening length; without
  /// one the backticks are left to the literal parser.
  bool Match(InlineProcessor& processor, Helpers::StringSlice& slice) override;

 protected:
  /// A scan that finds no closing run records the runs it passed, and later openers without a
  /// run of their length ahead fail at once; this keeps a leaf of unmatched backtick runs
  /// linear. The result is the same as without it; a derived class may switch it off to check
  /// that.
  bool rememberRuns_ = true;
};

}  // namespace Zarodor::Parsers::Inlines
