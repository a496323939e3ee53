#pragma once

#include <unordered_map>
#include <vector>

#include "engine/helpers/StringSlice.h"
#include "engine/syntax/Event.h"
#include "engine/syntax/SourceSpan.h"

namespace Zarodor::Parsers {
class InlineProcessor;
}  // namespace Zarodor::Parsers

namespace Zarodor::Renderers::Html {
class HtmlAttributes;
}  // namespace Zarodor::Renderers::Html

namespace Zarodor::Syntax {
class Block;
namespace Inlines {
class ContainerInline;
class EmphasisDelimiterInline;
class Inline;
class LiteralInline;
}  // namespace Inlines
}  // namespace Zarodor::Syntax

namespace Zarodor::Extensions::GenericAttributes {

/// Groups glued to emphasis runs that may close (`*a*{.c}`, `x++{a=1}`). A run that closes an
/// emphasis hands its attributes to it; one that closes nothing would take the group with it, so
/// at the end of the leaf the group's text is put back where it stood, and no brace written
/// after a `++` or a lone `~` goes missing. Kept per leaf; the delimiters themselves are not
/// read then (the leaf's delimiters are recycled once it is done).
class GroupsOnRuns {
 public:
  /// Forgets the groups (a new leaf begins).
  void ResetForLeaf() noexcept;

  /// Notes the group `group` (the leaf's text from its '{' to its '}', at `source` in the
  /// source), whose attributes `attributes` now belong to `run`, the processor's last inline.
  void Add(Parsers::InlineProcessor& processor, const Renderers::Html::HtmlAttributes& attributes,
           const Syntax::Inlines::EmphasisDelimiterInline& run, const Helpers::StringSlice& group,
           Syntax::SourceSpan source);

 private:
  struct Entry {
    const Renderers::Html::HtmlAttributes* Attributes;
    // The inline just before the run unless that is a delimiter (whose node is recycled once
    // the leaf is done): an emphasis the run opens takes the run's place after it.
    Syntax::Inlines::Inline* BeforeRun;
    // Where the run's characters begin in the leaf's text.
    int RunStart;
    Helpers::StringSlice Group;
    Syntax::SourceSpan Source;
    // Found by the walk: the emphasis the run closed carries the attributes.
    bool Used = false;
    // The literal right after the group and the one right before it (the run's characters).
    Syntax::Inlines::LiteralInline* Follower = nullptr;
    Syntax::Inlines::LiteralInline* RunText = nullptr;
  };

  // Gives the text of every group whose run closed nothing back to the page.
  void RestoreUnused(Parsers::InlineProcessor& processor);

  // Notes what `node` is to the groups: an emphasis made with a group's attributes, or a
  // literal next to a group.
  void Survey(Syntax::Inlines::Inline& node);

  // Puts the text of an unused group back: into the literal after it, else the one before it,
  // else first into the emphasis its run opened.
  void PutBack(Parsers::InlineProcessor& processor, Entry& entry);

  // The entry whose group ends just before `start` of `text`, or null.
  Entry* FindGroupEndingBefore(std::string_view text, int start) noexcept;
  // The entry whose group begins just after `end` of `text`, or null.
  Entry* FindGroupStartingAfter(std::string_view text, int end) noexcept;
  // The innermost emphasis that the run of `entry` opened and that holds no literal, or null.
  static Syntax::Inlines::ContainerInline* FindOpenedEmphasis(const Entry& entry) noexcept;

  std::vector<Entry> entries_;
  std::unordered_map<const Renderers::Html::HtmlAttributes*, std::size_t> byAttributes_;
  std::vector<Syntax::Inlines::Inline*> stack_;
  Syntax::Block* leaf_ = nullptr;
  Syntax::EventToken subscription_ = 0;
};

}  // namespace Zarodor::Extensions::GenericAttributes
