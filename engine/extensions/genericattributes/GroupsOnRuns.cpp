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
                       int sourceEnd) {
  if (entries_.empty()) {
    // One subscription per leaf that has such a group; the handler removes it.
    leaf_ = processor.Block;
    subscription_ = processor.Block->ProcessInlinesEnd.Subscribe(
        [this](Parsers::InlineProcessor& p, Inline*) { RestoreUnpaired(p); });
  }
  if (!entries_.empty()) {
    Entry& last = entries_.back();
    // A second group right after the first (`x++{.a}{.b}`) comes back with it.
    if (last.Run == &run && last.Group.End + 1 == group.Start) {
      last.Group.End = group.End;
      last.SourceEnd = sourceEnd;
      return;
    }
  }
  entries_.push_back(Entry{&run, run.DelimiterCount, group, sourceEnd, /*Settled=*/false});
}

GroupsOnRuns::Entry* GroupsOnRuns::FindRunEndingWith(const StringSlice& content) noexcept {
  // Groups are read in text order, so the runs' ends rise along the entries.
  const auto it =
      std::lower_bound(entries_.begin(), entries_.end(), content.End,
                       [](const Entry& entry, int end) { return entry.Run->Content.End < end; });
  if (it == entries_.end() || it->Run->Content.End != content.End ||
      it->Run->Content.Text.data() != content.Text.data()) {
    return nullptr;
  }
  return &*it;
}

void GroupsOnRuns::RestoreUnpaired(Parsers::InlineProcessor& processor) {
  if (leaf_ != nullptr) leaf_->ProcessInlinesEnd.Unsubscribe(subscription_);
  leaf_ = nullptr;
  std::size_t unpaired = 0;
  for (Entry& entry : entries_) {
    entry.Settled = entry.Run->DelimiterCount != entry.RunLength;
    if (!entry.Settled) ++unpaired;
  }
  // An unpaired run became text: a literal ending with the run's characters, directly before
  // what followed the group. The group's text continues that literal's.
  stack_.clear();
  if (processor.Root != nullptr) stack_.push_back(processor.Root);
  while (unpaired > 0 && !stack_.empty()) {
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
    Entry* entry = FindRunEndingWith(literal.Content);
    if (entry == nullptr || entry->Settled || entry->Group.Start != literal.Content.End + 1) {
      continue;
    }
    literal.Content.End = entry->Group.End;
    literal.Span.End = entry->SourceEnd;
    entry->Settled = true;
    --unpaired;
  }
  entries_.clear();
}

}  // namespace Zarodor::Extensions::GenericAttributes
