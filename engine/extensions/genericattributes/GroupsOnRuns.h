#pragma once

#include <vector>

#include "engine/helpers/StringSlice.h"
#include "engine/syntax/Event.h"

namespace Zarodor::Parsers {
class InlineProcessor;
}  // namespace Zarodor::Parsers

namespace Zarodor::Syntax {
class Block;
namespace Inlines {
class EmphasisDelimiterInline;
class Inline;
}  // namespace Inlines
}  // namespace Zarodor::Syntax

namespace Zarodor::Extensions::GenericAttributes {

/// Groups glued to emphasis runs whose pairing is not known yet (`*a*{.c}`, `x++{a=1}`). A run
/// that pairs hands its group to the emphasis it makes; one that pairs with nothing ends as
/// text, and then the group's text is put back after it, so no brace written after a `++` or a
/// lone `~` goes missing. Kept per leaf; the leaf's end of inline processing settles them.
class GroupsOnRuns {
 public:
  /// Forgets the groups (a new leaf begins).
  void ResetForLeaf() noexcept;

  /// Notes the group `group` (the leaf's text from its '{' to its '}', which ends at source
  /// position `sourceEnd`) set on `run`, still unpaired.
  void Add(Parsers::InlineProcessor& processor, Syntax::Inlines::EmphasisDelimiterInline& run,
           const Helpers::StringSlice& group, int sourceEnd);

 private:
  struct Entry {
    Syntax::Inlines::EmphasisDelimiterInline* Run;
    // The run's length when the group was read: a run that paired has fewer left.
    int RunLength;
    Helpers::StringSlice Group;
    int SourceEnd;
    // Whether nothing is left to do: the run paired, or its group's text is back.
    bool Settled = false;
  };

  // Gives the text of every group whose run paired with nothing back to the page.
  void RestoreUnpaired(Parsers::InlineProcessor& processor);

  // The entry whose run's text ends where `content` ends, or null.
  Entry* FindRunEndingWith(const Helpers::StringSlice& content) noexcept;

  std::vector<Entry> entries_;
  std::vector<Syntax::Inlines::Inline*> stack_;
  Syntax::Block* leaf_ = nullptr;
  Syntax::EventToken subscription_ = 0;
};

}  // namespace Zarodor::Extensions::GenericAttributes
