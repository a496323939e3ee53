#include "engine/syntax/MarkdownDocument.h"

#include <algorithm>

namespace Zarodor::Syntax {

MarkdownDocument::MarkdownDocument() : ContainerBlock(nullptr) {
  SetNodeType(ClassNodeType);
  // The document is not made in its arena, but everything it holds comes from there: its child
  // arrays, its data store and its events, as for any node.
  Block::PlacedInArena(arena_);
}

// The arena member runs every node's destructor here; nodes release only what they hold
// themselves, so this is one flat loop.
MarkdownDocument::~MarkdownDocument() = default;

void MarkdownDocument::BlockArenas::Next(int children) {
  children_ = children;
  // An arena that took nothing yet serves the new count as well.
  if (!records_.empty() && current_->Position() == startedAt_) {
    records_.back().Children = children;
    return;
  }
  std::unique_ptr<Helpers::Arena> arena;
  if (spare_.empty()) {
    arena = std::make_unique<Helpers::Arena>(FirstBlockSize);
  } else {
    arena = std::move(spare_.back());
    spare_.pop_back();
  }
  current_ = arena.get();
  startedAt_ = current_->Position();
  records_.push_back(Record{std::move(arena), children});
}

std::size_t MarkdownDocument::BlockArenas::FirstServing(int child) const noexcept {
  const auto found =
      std::lower_bound(records_.begin(), records_.end(), child,
                       [](const Record& record, int wanted) { return record.Children < wanted; });
  return static_cast<std::size_t>(found - records_.begin());
}

// An arena begun with `children` children serves the children from `children - 2` (the one that
// was open, or the one before the definitions' group) to `children` (the next one).
bool MarkdownDocument::BlockArenas::Pinned(const Record& record) const noexcept {
  const auto pin = pinned_.lower_bound(record.Children - 2);
  return pin != pinned_.end() && *pin <= record.Children;
}

void MarkdownDocument::BlockArenas::Unpin(int child) noexcept {
  pinned_.erase(child);
  for (std::size_t k = FirstServing(child); k < examined_ && records_[k].Children <= child + 2;
       ++k) {
    Record& record = records_[k];
    if (record.Arena != nullptr && !Pinned(record)) Release(record);
  }
}

void MarkdownDocument::BlockArenas::ReleaseBefore(int child) noexcept {
  // The last record is the current arena's.
  for (; examined_ + 1 < records_.size() && records_[examined_].Children < child; ++examined_) {
    Record& record = records_[examined_];
    if (record.Arena != nullptr && !Pinned(record)) Release(record);
  }
  // Now and then the released records go, so that only those alive are kept.
  if (released_ > 64 && released_ * 2 > records_.size()) {
    const auto examined = records_.begin() + static_cast<std::ptrdiff_t>(examined_);
    const auto gone = [](const Record& record) { return record.Arena == nullptr; };
    examined_ -= static_cast<std::size_t>(std::count_if(records_.begin(), examined, gone));
    std::erase_if(records_, gone);
    released_ = 0;
  }
}

void MarkdownDocument::BlockArenas::Release(Record& record) noexcept {
  // A small arena kept for the next blocks keeps its block too: no trip to the heap for them.
  if (spare_.size() < SpareLimit && record.Arena->ReservedBytes() <= SpareBytes) {
    record.Arena->Clear();
    spare_.push_back(std::move(record.Arena));
  }
  record.Arena.reset();
  ++released_;
}

std::size_t MarkdownDocument::BlockArenas::ReservedBytes() const noexcept {
  std::size_t bytes = 0;
  for (const Record& record : records_) {
    if (record.Arena != nullptr) bytes += record.Arena->ReservedBytes();
  }
  return bytes;
}

}  // namespace Zarodor::Syntax
