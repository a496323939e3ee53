/*
 * Notes attribute groups read after emphasis runs and, once the leaf's inlines are done, returns
 * to the text those whose attributes no container inline carries. Add records the groups while the
 * leaf is parsed, and the first one subscribes RestoreUnused to the end of that leaf's inline
 * processing. The handler walks the finished tree from its root with Survey, which marks entries
 * as used or links them to neighbouring literals, and only then lets PutBack change the tree.
 * Entries point straight at inlines of that tree, so they are dropped when the handler ends.
 */
#include "engine/extensions/genericattributes/GroupsOnRuns.h"

#include <algorithm>

#include "engine/parsers/InlineProcessor.h"
#include "engine/parsers/inlines/UnresolvedDelimiters.h"
#include "engine/renderers/html/HtmlAttributes.h"
#include "engine/syntax/LeafBlock.h"
#include "engine/syntax/inlines/ContainerInline.h"
#include "engine/syntax/inlines/EmphasisDelimiterInline.h"
#include "engine/syntax/inlines/LiteralInline.h"

namespace Zarodor::Extensions::GenericAttributes {

using Helpers::StringSlice;
using Renderers::Html::HtmlAttributes;
using Syntax::Inlines::ContainerInline;
using Syntax::Inlines::Inline;
using Syntax::Inlines::LiteralInline;

void GroupsOnRuns::ResetForLeaf() noexcept {
  entries_.clear();
  byAttributes_.clear();
  leaf_ = nullptr;
  subscription_ = 0;
}

// The address of `attributes` identifies the group: only a container inline that carries this very
// object counts as its user. In `x++{.a}{.b}` the groups span offsets 3 to 6 and 7 to 10; as 6 + 1
// is 7, a second call with the same object stretches the entry to 3 to 10.
void GroupsOnRuns::Add(Parsers::InlineProcessor& processor, const HtmlAttributes& attributes,
                       const Syntax::Inlines::EmphasisDelimiterInline& run,
                       const StringSlice& group, Syntax::SourceSpan source) {
  if (entries_.empty()) {
    // One subscription per leaf that has such a group; the handler removes it.
    leaf_ = processor.Block();
    subscription_ = processor.Block()->ProcessInlinesEnd().Subscribe(
        [this](Parsers::InlineProcessor& p, Inline*) { RestoreUnused(p); });
  } else if (Entry& last = entries_.back();
             last.Attributes == &attributes && last.Group.End + 1 == group.Start) {
    // A second group right after the first (`x++{.a}{.b}`) goes or comes back with it.
    last.Group.End = group.End;
    last.Source.End = source.End;
    return;
  }
  // The size before the push_back below is the index the new entry will have. An address already
  // in the map keeps its first index.
  byAttributes_.emplace(&attributes, entries_.size());
  Entry entry;
  entry.Attributes = &attributes;
  Inline* before = run.PreviousSibling();
  entry.BeforeRun =
      before != nullptr && !Parsers::Inlines::UnresolvedDelimiters::IsDelimiter(*before) ? before
                                                                                         : nullptr;
  entry.RunStart = run.Content.Start;
  entry.Group = group;
  entry.Source = source;
  entries_.push_back(entry);
}

// Groups are read in text order, so the groups' ends and the runs' positions rise along the
// entries.
GroupsOnRuns::Entry* GroupsOnRuns::FindGroupEndingBefore(std::string_view text,
                                                         int start) noexcept {
  const auto it =
      std::lower_bound(entries_.begin(), entries_.end(), start - 1,
                       [](const Entry& entry, int end) { return entry.Group.End < end; });
  // lower_bound gives the first group ending at or after the wanted offset, so equality is still
  // to be checked. Offsets mean something only within one buffer, hence the comparison of the data
  // pointers.
  if (it == entries_.end() || it->Group.End != start - 1 || it->Group.Text.data() != text.data()) {
    return nullptr;
  }
  return &*it;
}

GroupsOnRuns::Entry* GroupsOnRuns::FindGroupStartingAfter(std::string_view text, int end) noexcept {
  const auto it =
      std::lower_bound(entries_.begin(), entries_.end(), end + 1,
                       [](const Entry& entry, int start) { return entry.Group.Start < start; });
  if (it == entries_.end() || it->Group.Start != end + 1 || it->Group.Text.data() != text.data()) {
    return nullptr;
  }
  return &*it;
}

ContainerInline* GroupsOnRuns::FindOpenedEmphasis(const Entry& entry) noexcept {
  if (entry.BeforeRun == nullptr) return nullptr;
  Inline* next = entry.BeforeRun->NextSibling();
  // Characters of the run that opened nothing stand as a literal between.
  if (next != nullptr && next->GetNodeType() == Syntax::NodeType::LiteralInline &&
      static_cast<LiteralInline*>(next)->Content.Start == entry.RunStart) {
    next = next->NextSibling();
  }
  if (next == nullptr || next->GetNodeType() != Syntax::NodeType::EmphasisInline) return nullptr;
  auto* emphasis = static_cast<ContainerInline*>(next);
  // A run such as `***` can open one emphasis inside another. The group stood after the whole run,
  // so its place is in the innermost one.
  while (Inline* first = emphasis->FirstChild()) {
    if (first->GetNodeType() != Syntax::NodeType::EmphasisInline) return emphasis;
    emphasis = static_cast<ContainerInline*>(first);
  }
  return emphasis;
}

void GroupsOnRuns::Survey(Inline& node) {
  if (node.IsContainerInline()) {
    if (const HtmlAttributes* attributes =
            Renderers::Html::HtmlAttributesExtensions::TryGetAttributes(node)) {
      if (const auto found = byAttributes_.find(attributes); found != byAttributes_.end()) {
        entries_[found->second].Used = true;
      }
    }
    return;
  }
  if (node.GetNodeType() != Syntax::NodeType::LiteralInline) return;
  auto& literal = static_cast<LiteralInline&>(node);
  if (Entry* entry = FindGroupEndingBefore(literal.Content.Text, literal.Content.Start)) {
    entry->Follower = &literal;
  }
  // A literal between two groups, as `++` in `{.a}++{.b}`, follows the first and precedes the
  // second, so both lookups are made.
  if (Entry* entry = FindGroupStartingAfter(literal.Content.Text, literal.Content.End)) {
    entry->RunText = &literal;
  }
}

// In `x++{.a} y` the group spans 3 to 6: a literal starting at 7 is moved back to start at 3. With
// no such literal, the one holding `++` has its end moved from 2 to 6.
void GroupsOnRuns::PutBack(Parsers::InlineProcessor& processor, Entry& entry) {
  // The group's text and the literal's are neighbours in the leaf's text: the literal grows.
  if (entry.Follower != nullptr) {
    entry.Follower->Content.Start = entry.Group.Start;
    entry.Follower->Span.Start = entry.Source.Start;
  } else if (entry.RunText != nullptr) {
    entry.RunText->Content.End = entry.Group.End;
    entry.RunText->Span.End = entry.Source.End;
  } else if (ContainerInline* opened = FindOpenedEmphasis(entry)) {
    auto* literal = processor.New<LiteralInline>(entry.Group);
    literal->Span = entry.Source;
    literal->SetLine(opened->Line());
    literal->SetColumn(opened->Column());
    literal->MarkClosed();
    if (Inline* first = opened->FirstChild()) {
      first->InsertBefore(literal);
    } else {
      opened->AppendChild(literal);
    }
  }
}

void GroupsOnRuns::RestoreUnused(Parsers::InlineProcessor& processor) {
  if (leaf_ != nullptr) leaf_->ProcessInlinesEnd().Unsubscribe(subscription_);
  leaf_ = nullptr;
  stack_.clear();
  if (processor.Root() != nullptr) stack_.push_back(processor.Root());
  while (!stack_.empty()) {
    Inline* node = stack_.back();
    stack_.pop_back();
    Survey(*node);
    if (!node->IsContainerInline()) continue;
    for (Inline* child = static_cast<ContainerInline*>(node)->FirstChild(); child != nullptr;
         child = child->NextSibling()) {
      stack_.push_back(child);
    }
  }
  // Waits for the whole walk: an emphasis found late may still use a group, and PutBack moves the
  // literal bounds that Survey matches against.
  for (Entry& entry : entries_) {
    if (!entry.Used) PutBack(processor, entry);
  }
  entries_.clear();
  byAttributes_.clear();
}

}  // namespace Zarodor::Extensions::GenericAttributes
