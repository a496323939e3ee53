#pragma once

#include <string_view>

#include "engine/helpers/StringSlice.h"
#include "engine/parsers/BlockParser.h"

namespace Zarodor::Parsers {
class InlineProcessor;
}  // namespace Zarodor::Parsers

namespace Zarodor::Syntax::Inlines {
class Inline;
}  // namespace Zarodor::Syntax::Inlines

namespace Zarodor::Extensions::Abbreviations {

class AbbreviationMatcher;

/// Reads definition lines `*[LABEL]: text` (they leave no block) and, when the document's
/// inlines are parsed, marks each label found at a word start of literal text.
class AbbreviationParser : public Parsers::BlockParser {
 public:
  AbbreviationParser();

  Parsers::BlockState TryOpen(Parsers::BlockProcessor& processor) override;

  /// Installs the matching of the document's labels on the processor's literal parser.
  static void DocumentOnProcessInlinesBegin(Parsers::InlineProcessor& processor,
                                            Syntax::Inlines::Inline* inl);

  /// Whether a label matched at `matchIndex` of `content`'s text ends where a word may end:
  /// white space follows (after any ASCII punctuation), or nothing but punctuation up to just
  /// past the content.
  static bool IsValidAbbreviationEnding(std::string_view match, const Helpers::StringSlice& content,
                                        int matchIndex);
};

}  // namespace Zarodor::Extensions::Abbreviations
