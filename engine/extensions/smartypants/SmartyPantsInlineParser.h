#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/extensions/smartypants/SmartyPantType.h"
#include "engine/helpers/StringSlice.h"
#include "engine/parsers/IPostInlineProcessor.h"
#include "engine/parsers/InlineParser.h"
#include "engine/syntax/Event.h"

namespace Zarodor::Syntax {
class LeafBlock;
namespace Inlines {
class Inline;
class LiteralInline;
}  // namespace Inlines
}  // namespace Zarodor::Syntax

namespace Zarodor::Extensions::SmartyPants {

class SmartyPant;

/// Makes `SmartyPant` tokens of quotes, "<<", ">>" and "..." as they are met, splits dash runs
/// out of the literals once the leaf's tree is built, and at the end of the leaf pairs the
/// quotes: an opening quote without its closing one (or the reverse) goes back to plain text.
class SmartyPantsInlineParser : public Parsers::InlineParser, public Parsers::IPostInlineProcessor {
 public:
  /// An opening quote waiting for its closing one: its kind (0 single, 1 double, 2 angle) and
  /// its position in the quote list.
  struct Opener {
    std::int32_t Type = 0;
    std::int32_t Index = 0;
  };

  /// The per-leaf state: the quotes waiting to be paired, in text order, and whether a run of
  /// two dashes was seen.
  class ListSmartyPants {
   public:
    std::vector<SmartyPant*> Quotes;
    bool HasDash = false;

    void ResetForLeaf();

   private:
    friend class SmartyPantsInlineParser;
    // The leaf whose end event pairs the quotes, and that subscription.
    Syntax::LeafBlock* leaf_ = nullptr;
    Syntax::EventToken subscription_ = 0;
    /// Whether `container` was split at its dash runs already.
    bool IsSplit(const Syntax::Inlines::Inline* container) const;
    void MarkSplit(const Syntax::Inlines::Inline* container);

    // Links already split at dash runs: their text cannot change any more. A leaf's first few
    // are kept in place, the rest in the set, so that most leaves allocate nothing for them.
    static constexpr int kFewSplit = 8;
    std::array<const Syntax::Inlines::Inline*, kFewSplit> fewSplit_{};
    int fewSplitCount_ = 0;
    std::unordered_set<const Syntax::Inlines::Inline*> moreSplit_;
    // Scratch of the dash walk and of the pairing, kept to reuse their storage.
    std::vector<Syntax::Inlines::Inline*> walk_;
    std::vector<Opener> openers_;
  };

  SmartyPantsInlineParser();

  bool Match(Parsers::InlineProcessor& processor, Helpers::StringSlice& slice) override;
  /// Every character but its own after '<', '>', '.' and '-'.
  std::bitset<128> RefusedBeforeOpening(char32_t opening) const override;

  /// Splits every literal holding "--" into text, a `Dash2` or `Dash3` token and the rest, when
  /// the leaf had a dash run.
  bool PostProcess(Parsers::InlineProcessor& processor, Syntax::Inlines::Inline* root,
                   Syntax::Inlines::Inline* lastChild, int index, bool isFinalProcessing) override;

  /// The state of the current leaf, made (empty) on first use.
  ListSmartyPants& GetOrCreateState(Parsers::InlineProcessor& processor) const;

 private:
  ListSmartyPants* FindState(Parsers::InlineProcessor& processor) const;
  /// `Match` of a token found at the slice's start, `length` characters of `type`.
  bool MatchToken(Parsers::InlineProcessor& processor, Helpers::StringSlice& slice,
                  SmartyPantType type, int length);
  void AddQuote(Parsers::InlineProcessor& processor, SmartyPant& quote) const;
  void BlockOnProcessInlinesEnd(Parsers::InlineProcessor& processor, ListSmartyPants& state) const;
  static Syntax::Inlines::LiteralInline* SplitDashes(Parsers::InlineProcessor& processor,
                                                     Syntax::Inlines::LiteralInline& literal);
};

}  // namespace Zarodor::Extensions::SmartyPants
