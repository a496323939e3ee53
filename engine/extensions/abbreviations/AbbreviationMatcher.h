#pragma once

#include <array>
#include <string_view>

#include "engine/helpers/CompactPrefixTree.h"
#include "engine/helpers/StringSlice.h"

namespace Zarodor::Parsers {
class InlineProcessor;
}  // namespace Zarodor::Parsers

namespace Zarodor::Syntax {
class Block;
}  // namespace Zarodor::Syntax

namespace Zarodor::Syntax::Inlines {
class LiteralInline;
}  // namespace Zarodor::Syntax::Inlines

namespace Zarodor::Extensions::Abbreviations {

class Abbreviation;
struct AbbreviationDictionary;

/// The literal hook of one document's inline phase: splits each new piece of literal text around
/// the labels found at its word starts.
///
/// The literal parser grows its last literal while other parsers decline, and calls the hook
/// again each time. A literal that held no label so far can only gain one that reaches past its
/// old end, so the scan resumes one label length before that end instead of at its start.
class AbbreviationMatcher {
 public:
  explicit AbbreviationMatcher(const AbbreviationDictionary& abbreviations);

  /// The `LiteralInlineParser::PostMatch` step for the processor's literal.
  void LiteralPostMatch(Parsers::InlineProcessor& processor, Helpers::StringSlice& slice);

 private:
  struct Match {
    int Position;
    const Abbreviation* Found;
    int Length;
  };

  int ScanStart(const Syntax::Block* leaf,
                const Syntax::Inlines::LiteralInline& literal) const noexcept;
  bool FindNext(const Helpers::StringSlice& content, int& position, Match& match) const;
  void Split(Parsers::InlineProcessor& processor, Syntax::Inlines::LiteralInline& literal,
             int from);

  Helpers::CompactPrefixTree<Abbreviation*, std::string_view> labels_;
  int longestLabel_ = 0;
  // The first bytes of the labels: a position starting with another byte is passed over
  // without looking at what precedes it or asking the tree.
  std::array<bool, 256> firstBytes_{};
  // The literal scanned last without a match, and the content it had then.
  const Syntax::Inlines::LiteralInline* unmatched_ = nullptr;
  const Syntax::Block* unmatchedLeaf_ = nullptr;
  Helpers::StringSlice unmatchedContent_;
};

}  // namespace Zarodor::Extensions::Abbreviations
