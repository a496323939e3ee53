#pragma once

#include <vector>

#include "engine/helpers/StringSlice.h"
#include "engine/syntax/Event.h"
#include "engine/syntax/SourceSpan.h"

namespace Zarodor::Parsers {
class InlineProcessor;
}  // namespace Zarodor::Parsers

namespace Zarodor::Syntax {
class Block;
namespace Inlines {
class EmphasisDelimiterInline;
class Inline;
class LiteralInline;
}  // namespace Inlines
}  // namespace Zarodor::Syntax

namespace Zarodor::Extensions::GenericAttributes {

/// Groups glued to emphasis runs that may close (`*a*{.c}`, `x++{a=1}`). A run that closes an
/// emphasis hands its group to it; one that closes nothing would take the group with it, so at
/// the end of the leaf the group's text is put back where it stood, and no brace written after a
/// `++` or a lone `~` goes missing.
class GroupsOnRuns {
 public:
  /// Forgets the groups (a new leaf begins).
  void ResetForLeaf() noexcept;

  /// Notes the group `group` (the leaf's text from its '{' to its '}', at `source` in the
  /// source) set on `run`, which has not closed anything yet.
  void Add(Parsers::InlineProcessor& processor, Syntax::Inlines::EmphasisDelimiterInline& run,
           const Helpers::StringSlice& group, Syntax::SourceSpan source);

 private:
  struct Entry {
    Syntax::Inlines::EmphasisDelimiterInline* Run;
    // Where the run's characters began: a run that closes gives up its first ones.
    int RunStart;
    Helpers::StringSlice Group;
    Syntax::SourceSpan Source;
    // Whether nothing is left to do: the run closed, or the group's text is back.
    bool Settled;
  };

  // Gives the text of every group whose run closed nothing back to the page.
  void RestoreUnclosed(Parsers::InlineProcessor& processor);

  // The unsettled entry whose group ends just before `start` of `text`, or null.
  Entry* FindGroupEndingBefore(std::string_view text, int start) noexcept;
  // The unsettled entry whose group begins just after `end` of `text`, or null.
  Entry* FindGroupStartingAfter(std::string_view text, int end) noexcept;

  std::vector<Entry> entries_;
  std::vector<Syntax::Inlines::Inline*> stack_;
  std::vector<Syntax::Inlines::LiteralInline*> runLiterals_;
  Syntax::Block* leaf_ = nullptr;
  Syntax::EventToken subscription_ = 0;
};

}  // namespace Zarodor::Extensions::GenericAttributes
