#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/extensions/abbreviations/AbbreviationHelper.h"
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

/// The literal hook of one document's inline phase: splits each new piece of literal text around
/// the labels found at its word starts.
///
/// The labels are the dictionary's, in label order (`ByLabel`); the longest label that begins
/// the text at a word start is found by a binary search among the labels of its first byte and
/// the chain of each label's longest shorter label that is a prefix of it (with jumps along it,
/// so a long chain is walked in logarithmic steps). That costs eight bytes per label besides
/// the dictionary, and nothing per match beyond the nodes it makes (in
/// the processor's arena) and the abbreviation of a label used for the first time.
///
/// The literal parser grows its last literal while other parsers decline, and calls the hook
/// again each time. A word start whose text fits no label, or fits one with an invalid ending,
/// keeps failing however the literal grows, unless a longer label now fits: only a start whose
/// text up to the old end is shorter than the longest label of its first byte may match later.
/// The scan of a grown literal resumes at the first such start, or at the old end.
class AbbreviationMatcher {
 public:
  /// Labels stored in `abbreviations` later are matched from then on.
  explicit AbbreviationMatcher(AbbreviationDictionary& abbreviations);

  /// The `LiteralInlineParser::PostMatch` step for the processor's literal.
  void LiteralPostMatch(Parsers::InlineProcessor& processor, Helpers::StringSlice& slice);

 private:
  struct Match {
    int Position;
    AbbreviationDictionary::Definition* Found;
    int Length;
  };

  // Takes the dictionary's labels as they are now.
  void Build();
  std::string_view LabelAt(std::int32_t index) const noexcept {
    return labels_[static_cast<std::size_t>(index)]->Label;
  }
  int ScanStart(const Syntax::Block* leaf,
                const Syntax::Inlines::LiteralInline& literal) const noexcept;
  // The first position in [from, end] whose byte may begin a label, or -1.
  int NextCandidate(std::string_view text, int from, int end) const noexcept;
  // Remembers the literal as scanned without a match, to resume at `resume`.
  void RememberUnmatched(const Syntax::Block* leaf, const Syntax::Inlines::LiteralInline& literal,
                         int resume) noexcept;
  // The index of the longest label that begins `rest`, or -1; `open` is set when a longer text
  // may still match another one (`rest` is shorter than the longest label of its first byte).
  std::int32_t LongestLabel(std::string_view rest, bool& open) const noexcept;
  // The first match at or after `position` (the leaf's text starts at `leafStart`); without
  // one, `resume` is the first word start that may match once the content grows
  // (`content.End + 1` when none may).
  bool FindNext(const Helpers::StringSlice& content, int leafStart, int position, Match& match,
                int& resume) const;
  void Split(Parsers::InlineProcessor& processor, Syntax::Inlines::LiteralInline& literal,
             Match match);
  // `LiteralPostMatch` of a literal with a byte that may begin a label at or after `from`.
  void MatchCandidate(Parsers::InlineProcessor& processor, Syntax::Inlines::LiteralInline& literal,
                      int from);

  AbbreviationDictionary& abbreviations_;
  // The dictionary's labels at its version `version_`.
  std::span<AbbreviationDictionary::Definition* const> labels_;
  std::uint32_t version_ = 0;
  // Per label: the index of the longest other label that is a prefix of it (-1 for none), and
  // of a farther one of that chain.
  struct Link {
    std::int32_t Shorter = -1;
    std::int32_t Jump = -1;
  };
  std::vector<Link> links_;
  // The labels of first byte b are the indices [firstByte_[b], firstByte_[b + 1]).
  std::array<std::int32_t, 257> firstByte_{};
  std::array<bool, 256> isFirstByte_{};
  // The lengths of the shortest and the longest label of each first byte.
  std::array<std::int32_t, 256> shortest_{};
  std::array<std::int32_t, 256> longest_{};
  // The one first byte of all labels, or -1 when there are several.
  int onlyFirstByte_ = -1;
  // The literal scanned last without a match, its content then, and where to resume.
  const Syntax::Inlines::LiteralInline* unmatched_ = nullptr;
  const Syntax::Block* unmatchedLeaf_ = nullptr;
  const char* unmatchedText_ = nullptr;
  int unmatchedStart_ = 0;
  int unmatchedEnd_ = 0;
  int resume_ = 0;
};

}  // namespace Zarodor::Extensions::Abbreviations
