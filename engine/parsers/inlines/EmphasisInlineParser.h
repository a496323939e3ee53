#pragma once

#include <bitset>
#include <functional>
#include <optional>
#include <vector>

#include "engine/helpers/CharacterMap.h"
#include "engine/helpers/StringSlice.h"
#include "engine/parsers/IPostInlineProcessor.h"
#include "engine/parsers/InlineParser.h"
#include "engine/parsers/inlines/EmphasisDescriptor.h"

namespace Zarodor::Syntax::Inlines {
class EmphasisDelimiterInline;
class EmphasisInline;
}  // namespace Zarodor::Syntax::Inlines

namespace Zarodor::Parsers::Inlines {

/// Emphasis: records each run of a delimiter character as an open `EmphasisDelimiterInline`
/// and, as a post-inline processor, pairs the runs into `EmphasisInline` nodes once the text
/// they enclose is known (at the end of each leaf, and for the text of each link).
///
/// Extensions add delimiter characters through `EmphasisDescriptors` and their own node types
/// through `TryCreateEmphasisInlineList`, before the pipeline is built.
class EmphasisInlineParser : public InlineParser, public IPostInlineProcessor {
 public:
  /// Makes the node for a pairing of `delimiterCount` characters of `delimiterChar`, or returns
  /// null when the hook does not handle them. Nodes are made in the processor's document.
  using TryCreateEmphasisInlineDelegate = std::function<Syntax::Inlines::EmphasisInline*(
      InlineProcessor& processor, char delimiterChar, int delimiterCount)>;

  /// A list of the delimiters one post-processing call works on.
  using DelimiterList = std::vector<Syntax::Inlines::EmphasisDelimiterInline*>;

  /// With the descriptors ('*', 1, 2, within words) and ('_', 1, 2, not within words).
  EmphasisInlineParser();

  /// The delimiter kinds, one per character. Extensions append to it before the pipeline is
  /// built; it is read-only afterwards.
  std::vector<EmphasisDescriptor> EmphasisDescriptors;

  /// Node factories, asked from the last added to the first; the first non-null result is
  /// used, else a plain `EmphasisInline` is made.
  std::vector<TryCreateEmphasisInlineDelegate> TryCreateEmphasisInlineList;

  /// Sets `OpeningCharacters` from the descriptors and builds the character map. Two
  /// descriptors for one character raise InvalidOperationException.
  void Initialize() override;

  /// Whether some descriptor has the character.
  bool HasEmphasisChar(char c) const noexcept;

  /// At a delimiter character: an open `EmphasisDelimiterInline` for a run that can open or
  /// close emphasis.
  bool Match(InlineProcessor& processor, Helpers::StringSlice& slice) override;
  /// Every character but its own after the character of a kind that takes two or more: a lone
  /// one is no run of it.
  std::bitset<128> RefusedBeforeOpening(char32_t opening) const override;

  /// Resolves the emphasis delimiters below `root` (up to `lastChild`); always true.
  bool PostProcess(InlineProcessor& processor, Syntax::Inlines::Inline* root,
                   Syntax::Inlines::Inline* lastChild, int index, bool isFinalProcessing) override;

  /// Pairs the delimiters of the list (in text order) into emphasis nodes and turns the rest
  /// into literal text; the list is empty afterwards.
  void ProcessEmphasis(InlineProcessor& processor, DelimiterList& delimiters);

  /// The descriptor of delimiter character `c`, or null before initialization or for a
  /// character without one.
  EmphasisDescriptor* FindDescriptor(char c) const noexcept;

 protected:
  /// The opener search skips the delimiters that earlier failed searches proved unusable for a
  /// closer of the same kind, which keeps long runs of unmatched delimiters linear. The result
  /// is the same as without it; a derived class may switch it off to check that.
  bool boundOpenerSearch_ = true;

 private:
  class EmphasisPass;

  Syntax::Inlines::EmphasisInline* CreateEmphasisInline(InlineProcessor& processor,
                                                        char delimiterChar, int delimiterCount);

  std::optional<Helpers::CharacterMap<EmphasisDescriptor*>> descriptorsByChar_;
};

}  // namespace Zarodor::Parsers::Inlines
