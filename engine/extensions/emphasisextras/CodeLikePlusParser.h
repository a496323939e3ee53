#pragma once

#include "engine/helpers/StringSlice.h"
#include "engine/parsers/InlineParser.h"

namespace Zarodor::Syntax::Inlines {
class EmphasisInline;
}  // namespace Zarodor::Syntax::Inlines

namespace Zarodor::Extensions::EmphasisExtras {

/// Reads the "++" of code-like prose, before the emphasis parser can pair it as an insertion. A
/// run between brackets that could neither open an insertion (no text follows it) nor close one
/// (no text before it), as in `C(++)`, is text at once. A run glued to a one-character word is
/// left to the emphasis parser and noted in the leaf's `CodeLikePairs`, which writes the pair
/// back as text when both runs are glued to the same word (`++i and i++`); the emphasis parser
/// makes insertions through `CreateInsertion`, so that such a leaf's are noted too. Declines
/// every other run.
class CodeLikePlusParser : public Parsers::InlineParser {
 public:
  CodeLikePlusParser();

  bool Match(Parsers::InlineProcessor& processor, Helpers::StringSlice& slice) override;

  /// The emphasis parser's node maker: an insertion (two '+') of a leaf whose runs may pair as
  /// code, noted in its `CodeLikePairs`; null for every other node (the parser's own is made).
  Syntax::Inlines::EmphasisInline* CreateInsertion(Parsers::InlineProcessor& processor,
                                                   char delimiterChar, int delimiterCount) const;
};

}  // namespace Zarodor::Extensions::EmphasisExtras
