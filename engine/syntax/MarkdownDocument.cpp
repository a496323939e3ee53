#include "engine/syntax/MarkdownDocument.h"

#include <algorithm>
#include <limits>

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

void MarkdownDocument::BlockArenas::SawFewer(int children) noexcept {
  fewest_ = std::min(fewest_, children);
  most_ = std::max(most_, seenChildren_);
}

// A block made while the document has `children` children is the next child, or part of the
// open one or of the one before the definitions' group: so an arena serves the children from
// two before the fewest it saw to the most it saw (less one when they were added since).
void MarkdownDocument::BlockArenas::Next(int children) {
  if (!records_.empty()) {
    records_.back().First = fewest_ - 2;
    records_.back().Last = std::max(children - 1, most_);
  }
  fewest_ = children;
  most_ = children;
  std::unique_ptr<Helpers::Arena> arena;
  if (spareArenas_.empty()) {
    arena = std::make_unique<Helpers::Arena>(spareBlocks_);
  } else {
    arena = std::move(spareArenas_.back());
    spareArenas_.pop_back();
  }
  current_ = arena.get();
  // Its first block now, so that its room tells how full it is.
  current_->Allocate(1, 1);
  records_.push_back(Record{std::move(arena), children - 2, std::numeric_limits<int>::max()});
}

std::size_t MarkdownDocument::BlockArenas::FirstServing(int child) const noexcept {
  const auto found =
      std::lower_bound(records_.begin(), records_.end(), child,
                       [](const Record& record, int wanted) { return record.Last < wanted; });
  return static_cast<std::size_t>(found - records_.begin());
}

bool MarkdownDocument::BlockArenas::Pinned(const Record& record) const noexcept {
  const auto pin = pinned_.lower_bound(record.First);
  return pin != pinned_.end() && *pin <= record.Last;
}

void MarkdownDocument::BlockArenas::Unpin(int child) noexcept {
  pinned_.erase(child);
  for (std::size_t k = FirstServing(child); k < examined_ && records_[k].First <= child; ++k) {
    Record& record = records_[k];
    if (record.Arena != nullptr && !Pinned(record)) Release(record);
  }
}

void MarkdownDocument::BlockArenas::ReleaseBefore(int child) noexcept {
  // The last record is the current arena's.
  for (; examined_ + 1 < records_.size() && records_[examined_].Last < child; ++examined_) {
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
  // The emptied arena serves a later stretch; the room for them was taken at the start.
  if (spareArenas_.size() < SpareArenas) {
    record.Arena->Reset();
    spareArenas_.push_back(std::move(record.Arena));
  }
  record.Arena.reset();
  ++released_;
}

}  // namespace Zarodor::Syntax
