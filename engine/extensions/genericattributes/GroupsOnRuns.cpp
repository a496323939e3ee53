#include "engine/extensions/genericattributes/GroupsOnRuns.h"

#include <algorithm>

#include "engine/parsers/InlineProcessor.h"
#include "engine/syntax/LeafBlock.h"
#include "engine/syntax/inlines/ContainerInline.h"
#include "engine/syntax/inlines/EmphasisDelimiterInline.h"
#include "engine/syntax/inlines/LiteralInline.h"

namespace Zarodor::Extensions::GenericAttributes {

using Helpers::StringSlice;
using Syntax::Inlines::ContainerInline;
using Syntax::Inlines::Inline;
using Syntax::Inlines::LiteralInline;

void GroupsOnRuns::ResetForLeaf() noexcept {
  entries_.clear();
  leaf_ = nullptr;
  subscription_ = 0;
}

void GroupsOnRuns::Add(Parsers::InlineProcessor& processor,
                       Syntax::Inlines::EmphasisDelimiterInline& run, const StringSlice& group,
                       Syntax::SourceSpan source) {
  if (entries_.empty()) {
    // One subscription per leaf that has such a group; the handler removes it.
    leaf_ = processor.Block;
    subscription_ = processor.Block->ProcessInlinesEnd.Subscribe(
        [this](Parsers::InlineProcessor& p, Inline*) { RestoreUnclosed(p); });
  } else if (Entry& last = entries_.back(); last.Run == &run && last.Group.End + 1 == group.Start) {
    // A second group right after the first (`x++{.a}{.b}`) comes back with it.
    last.Group.End = group.End;
    last.Source.End = source.End;
    return;
  }
  entries_.push_back(Entry{&run, run.Content.Start, group, source, /*Settled=*/false});
}

// Groups are read in text order, so both ends of the groups rise along the entries.
GroupsOnRuns::Entry* GroupsOnRuns::FindGroupEndingBefore(std::string_view text,
                                                         int start) noexcept {
  const auto it =
      std::lower_bound(entries_.begin(), entries_.end(), start - 1,
                       [](const Entry& entry, int end) { return entry.Group.End < end; });
  if (it == entries_.end() || it->Settled || it->Group.End != start - 1 ||
      it->Group.Text.data() != text.data()) {
    return nullptr;
  }
  return &*it;
}

GroupsOnRuns::Entry* GroupsOnRuns::FindGroupStartingAfter(std::string_view text, int end) noexcept {
  const auto it =
      std::lower_bound(entries_.begin(), entries_.end(), end + 1,
                       [](const Entry& entry, int start) { return entry.Group.Start < start; });
  if (it == entries_.end() || it->Settled || it->Group.Start != end + 1 ||
      it->Group.Text.data() != text.data()) {
    return nullptr;
  }
  return &*it;
}

void GroupsOnRuns::RestoreUnclosed(Parsers::InlineProcessor& processor) {
  if (leaf_ != nullptr) leaf_->ProcessInlinesEnd.Unsubscribe(subscription_);
  leaf_ = nullptr;
  std::size_t unsettled = 0;
  for (Entry& entry : entries_) {
    entry.Settled = entry.Run->Content.Start != entry.RunStart;
    if (!entry.Settled) ++unsettled;
  }
  // The group's text continues the literal that followed it (now after the run's text, or, when
  // the run opened an emphasis, first inside it); with nothing after the group, the literal of
  // the run's own characters.
  stack_.clear();
  runLiterals_.clear();
  if (unsettled > 0 && processor.Root != nullptr) stack_.push_back(processor.Root);
  while (unsettled > 0 && !stack_.empty()) {
    Inline* node = stack_.back();
    stack_.pop_back();
    if (node->IsContainerInline()) {
      for (Inline* child = static_cast<ContainerInline*>(node)->FirstChild(); child != nullptr;
           child = child->NextSibling()) {
        stack_.push_back(child);
      }
      continue;
    }
    if (node->GetNodeType() != Syntax::NodeType::LiteralInline) continue;
    auto& literal = static_cast<LiteralInline&>(*node);
    if (Entry* entry = FindGroupEndingBefore(literal.Content.Text, literal.Content.Start)) {
      literal.Content.Start = entry->Group.Start;
      literal.Span.Start = entry->Source.Start;
      entry->Settled = true;
      --unsettled;
    }
    if (FindGroupStartingAfter(literal.Content.Text, literal.Content.End) != nullptr) {
      runLiterals_.push_back(&literal);
    }
  }
  for (LiteralInline* literal : runLiterals_) {
    Entry* entry = FindGroupStartingAfter(literal->Content.Text, literal->Content.End);
    if (entry == nullptr) continue;
    literal->Content.End = entry->Group.End;
    literal->Span.End = entry->Source.End;
    entry->Settled = true;
  }
  entries_.clear();
}

}  // namespace Zarodor::Extensions::GenericAttributes
