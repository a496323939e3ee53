#include "engine/parsers/MarkdownParser.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/Markdown.h"
#include "engine/MarkdownPipeline.h"
#include "engine/helpers/LineReader.h"
#include "engine/helpers/StringLine.h"
#include "engine/helpers/ThrowHelper.h"
#include "engine/parsers/BlockParser.h"
#include "engine/parsers/BlockProcessor.h"
#include "engine/parsers/DefinitionCandidates.h"
#include "engine/parsers/InlineProcessor.h"
#include "engine/syntax/ContainerBlock.h"
#include "engine/syntax/EmptyBlock.h"
#include "engine/syntax/LeafBlock.h"
#include "engine/syntax/LinkReferenceDefinitionExtensions.h"
#include "engine/syntax/MarkdownDocument.h"

namespace Zarodor::Parsers {

using Helpers::StringSlice;
using Helpers::ThrowHelper;
using Syntax::Block;
using Syntax::ContainerBlock;
using Syntax::MarkdownDocument;

namespace {

// The source as the parsers see it: the text up to `from` as it is, then every U+0000 replaced
// by U+FFFD (so the text grows by two bytes for each one).
std::string ReplaceNullCharacters(std::string_view text, std::size_t from) {
  std::string source;
  source.reserve(text.size() + 16);
  source.append(text.substr(0, from));
  for (char c : text.substr(from)) {
    if (c == '\0') {
      source.append("\xEF\xBF\xBD");
    } else {
      source.push_back(c);
    }
  }
  return source;
}

std::string PrepareSource(std::string_view text) {
  if (std::memchr(text.data(), '\0', text.size()) == nullptr) return std::string(text);
  return ReplaceNullCharacters(text, 0);
}

// How far the U+0000 check runs ahead of the lines read: a stretch that stays in the cache until
// its lines are parsed, instead of a pass over the whole text of its own.
constexpr std::size_t NullCheckStretch = 64 * 1024;

// Checks the text from `checkedTo` through index `through` (and a stretch beyond) for U+0000;
// moves `checkedTo` past what it read.
bool StretchHoldsNull(std::string_view text, std::size_t& checkedTo, std::size_t through) {
  const std::size_t from = checkedTo;
  checkedTo = std::min(text.size(), std::max(through + 1, from + NullCheckStretch));
  return std::memchr(text.data() + from, '\0', checkedTo - from) != nullptr;
}

// A U+0000 lies in `line` or a little after it: from that line on, the document reads its own copy
// of the text with the replacements made (the lines before are the same bytes in either). Returns
// the line again, read from the copy.
StringSlice SwitchToReplacedSource(Helpers::LineReader& reader, MarkdownDocument& document,
                                   const StringSlice& line) {
  reader.Text = document.SetSourceText(
      ReplaceNullCharacters(document.SourceText(), static_cast<std::size_t>(line.Start)));
  reader.Position = line.Start;
  return reader.ReadLine();
}

// The line watch of the block phase: checks the text for U+0000 a stretch at a time.
StringSlice WatchForNull(Helpers::LineReader& reader, MarkdownDocument& document,
                         const StringSlice& line, std::size_t& checkedForNull) {
  const auto lineEnd = static_cast<std::size_t>(line.End + 1);
  if (StretchHoldsNull(reader.Text, checkedForNull, lineEnd)) {
    return SwitchToReplacedSource(reader, document, line);
  }
  return line;
}

void ProcessBlocks(BlockLineDriver& blocks, MarkdownDocument& document) {
  Helpers::LineReader reader(document.SourceText());
  blocks.ProcessLines(reader, &WatchForNull);
  blocks.CloseAll(/*force=*/true);
}

struct ContainerItem {
  ContainerBlock* Container;
  int Index;
  // Where the leaves of this container that are to be removed begin in the removal list.
  std::size_t FirstRemoval;
  // Where the blocks to be put into this container begin in the insertion list.
  std::size_t FirstInsertion;
};

// A block a leaf's parser put after the leaf (`InlineProcessor::InsertAfterLeaf`), and the index
// the leaf had in its container.
struct Insertion {
  int Index;
  Block* Inserted;
};

// Puts each block of `insertions` (in walk order) right after the child at its index, in one
// pass over the children after the first such index: inserting each at once would shift the
// later children every time, which is quadratic in a container full of them.
void InsertBlocks(ContainerBlock& container, std::span<const Insertion> insertions) {
  const int from = insertions.front().Index + 1;
  const std::span<Block* const> all = container.Children();
  const std::vector<Block*> later(all.begin() + from, all.end());
  while (container.Count() > from) container.RemoveAt(container.Count() - 1);
  std::size_t next = 0;
  for (int index = from - 1;; ++index) {
    while (next < insertions.size() && insertions[next].Index <= index) {
      container.Insert(container.Count(), insertions[next++].Inserted);
    }
    const auto at = static_cast<std::size_t>(index + 1 - from);
    if (at >= later.size()) break;
    container.Insert(container.Count(), later[at]);
  }
  for (; next < insertions.size(); ++next) {
    container.Insert(container.Count(), insertions[next].Inserted);
  }
}

// Takes the leaves marked for removal out of `container` at once: removing each when its
// inlines are done would shift the later children every time, which is quadratic in a container
// full of them. `removed` holds them in the order they were walked; one that a handler moved
// elsewhere in the meantime is removed from where it now is. The children before `from` hold
// none of them and are not touched (written in stages, they may be gone already).
void RemoveLeaves(ContainerBlock& container, std::span<Block* const> removed, int from = 0) {
  std::vector<Block*> kept;
  kept.reserve(static_cast<std::size_t>(container.Count() - from));
  std::size_t next = 0;
  for (int index = from; index < container.Count(); ++index) {
    Block* child = container[index];
    while (next < removed.size() && removed[next]->Parent() != &container) {
      if (ContainerBlock* parent = removed[next]->Parent()) parent->Remove(removed[next]);
      ++next;
    }
    if (next < removed.size() && child == removed[next]) {
      ++next;
    } else {
      kept.push_back(child);
    }
  }
  if (from == 0) {
    container.Clear();
  } else {
    while (container.Count() > from) container.RemoveAt(container.Count() - 1);
  }
  for (Block* child : kept) container.Insert(container.Count(), child);
  // Children put out of walk order by a handler.
  for (; next < removed.size(); ++next) {
    if (ContainerBlock* parent = removed[next]->Parent()) parent->Remove(removed[next]);
  }
}

void RaiseBegin(Block& block, InlineProcessor& processor) {
  block.ProcessInlinesBegin().Invoke(processor, nullptr);
}

void RaiseEnd(Block& block, InlineProcessor& processor) {
  block.ProcessInlinesEnd().Invoke(processor, nullptr);
}

// The parser's handlers come first, then the leaf's own.
void RaiseLeafEnd(Syntax::LeafBlock& leaf, InlineProcessor& processor) {
  if (BlockParser* parser = leaf.Parser) parser->InlinesProcessed.Invoke(processor, leaf);
  RaiseEnd(leaf, processor);
}

// The work that finishes each block kept to the end, once the document's end handlers ran.
void FinishKeptBlocks(InlineProcessor& processor) {
  for (const InlineProcessor::KeptBlock& kept : processor.KeptBlocks()) {
    if (kept.Finish) kept.Finish(processor, nullptr);
  }
}

// Runs the top-level block handler of `subscription`, when it has one, over the children of
// `document` from `from` up to `to`.
void RunBlockHandler(const ProcessDocumentSubscription& subscription, MarkdownDocument& document,
                     int from, int to) {
  if (!subscription.BlockHandler) return;
  for (int index = from; index < to; ++index) subscription.BlockHandler(*document[index], document);
}

// The staged road's side of the inline walk: hands the top-level blocks over as they are done,
// after the pipeline's top-level block handlers, then destroys their inlines. A block kept to the
// end (`InlineProcessor::KeepBlockToEnd`) is stepped over, its inlines are made in the document's
// arena and stay, and it goes last.
class Stages {
 public:
  Stages(const MarkdownParser::BlocksDone& done, InlineProcessor& processor,
         MarkdownDocument& document, ProcessDocumentHandlers handlers,
         const MarkdownParser::BlockWaits* waits = nullptr) noexcept
      : done_(done),
        waits_(waits),
        processor_(processor),
        document_(document),
        handlers_(std::move(handlers)) {
    processor.UseNodeArena(&nodes_);
  }
  ~Stages() { processor_.UseNodeArena(nullptr); }
  Stages(const Stages&) = delete;
  Stages& operator=(const Stages&) = delete;

  void LeafDone(Syntax::LeafBlock& leaf) {
    if (!inKept_) leaves_.push_back(&leaf);
  }

  // While the block phase still runs: the leaf under the top-level child at `top` was parsed,
  // and `missed` tells whether it looked up a definition that is not there (yet). A top-level
  // block holding such a leaf waits until every definition is known, and then its leaves are
  // parsed again (it is written whole), so they keep their lines until the block is settled;
  // the leaves of any other block give their large line arrays back then.
  void LeafParsedEarly(Syntax::LeafBlock& leaf, int top, bool missed) {
    if (top != currentTop_) SettleTop();
    currentTop_ = top;
    currentLeaves_.push_back(&leaf);
    currentWaits_ = currentWaits_ || missed;
    if (missed && candidates_ != nullptr) candidates_->TakeMisses(currentLabels_);
  }

  // The labels the leaves missed are found by `candidates` (null: none kept).
  void UseCandidates(DefinitionCandidates* candidates) noexcept { candidates_ = candidates; }

  // The blocks handed over as later texts that are not final yet, when every one of them now is
  // (each label a leaf of theirs missed is defined, or can be defined no more): their leaves get
  // their inlines again, as `ParseWaitingAgain` gives them, and their indexes go to `ready`. A
  // part of them only would leave their texts for the end anyway, behind the first one not
  // final.
  bool TakeFinalWaiting(const MarkdownDocument& document, std::vector<int>& ready) {
    if (nextFinal_ == nextWaiting_) return false;
    // A block found final stays final: the check goes on where the last one stopped.
    checkedFinal_ = std::max(checkedFinal_, nextFinal_);
    for (; checkedFinal_ < nextWaiting_; ++checkedFinal_) {
      if (!IsFinal(document, waitingBlocks_[checkedFinal_])) return false;
    }
    processor_.UseNodeArena(&finals_);
    const bool keeps = processor_.KeepsLeafLines();
    processor_.SetKeepsLeafLines(false);
    for (; nextFinal_ < nextWaiting_; ++nextFinal_) {
      for (Syntax::LeafBlock* leaf : waitingBlocks_[nextFinal_].Leaves) {
        processor_.ProcessInlineLeaf(leaf);
        finalLeaves_.push_back(leaf);
      }
      waitingBlocks_[nextFinal_].Leaves.clear();
      ready.push_back(waiting_[nextFinal_]);
    }
    processor_.SetKeepsLeafLines(keeps);
    processor_.UseNodeArena(&nodes_);
    return true;
  }

  // The blocks `TakeFinalWaiting` gave are written: their inlines go.
  void FinalWritten() noexcept {
    for (Syntax::LeafBlock* leaf : finalLeaves_) leaf->SetInline(nullptr);
    finalLeaves_.clear();
    finals_.Clear();
  }

  // Every definition is known now: the waiting leaves get their inlines again, made in the
  // document's arena (a waiting block already handed over is written once the document is done,
  // and reads them then), and the blocks not handed over yet go in order as any other.
  void ParseWaitingAgain() {
    SettleTop();
    processor_.UseNodeArena(nullptr);
    processor_.SetKeepsLeafLines(false);  // this parse is their last
    for (std::size_t k = nextFinal_; k < waitingBlocks_.size(); ++k) {
      for (Syntax::LeafBlock* leaf : waitingBlocks_[k].Leaves) processor_.ProcessInlineLeaf(leaf);
    }
    processor_.UseNodeArena(&nodes_);
    waitingBlocks_.resize(nextWaiting_);
    waiting_.resize(nextWaiting_);
    nextFinal_ = nextWaiting_;
  }

  // The children of the top container before `index` are done: once they hold enough leaves,
  // those not handed over yet go to the caller, and then their inlines go. Nothing goes while
  // the top container waits for the end of its inlines (a handler there may still change its
  // children, and the inlines it keeps must stay), nor while a removal there is pending or a
  // parser asked to keep the tree: the rest then goes at the end (`Finish`). Blocks to be put
  // after a leaf are put in first (`InlineWalk::StageTopLevel`), or the rest waits too.
  void TopLevelDoneUpTo(ContainerBlock& container, int index, bool changePending) {
    if (currentTop_ >= 0 && currentTop_ < index) SettleTop();
    // Without a later text to write it as, a waiting block holds back the rest to the end.
    if (waits_ == nullptr && nextWaiting_ < waiting_.size()) return;
    if (!HandOverDue(index) || changePending || Holds(container)) return;
    HandOver(container, index);
  }

  // Whether the children before `index` hold enough leaves not handed over yet to go.
  bool HandOverDue(int index) const noexcept {
    return index > handedOver_ && leaves_.size() >= LeavesPerStage;
  }

  // The walk is about to parse the inlines of the top container's child at `index`, if any:
  // those of a block kept to the end go to the document's arena.
  void Entering(const ContainerBlock& container, int index) {
    if (processor_.KeptBlocks().empty()) return;
    const std::span<Block* const> children = container.Children();
    const bool kept = index < static_cast<int>(children.size()) &&
                      IsKept(children[static_cast<std::size_t>(index)]);
    if (kept == inKept_) return;
    inKept_ = kept;
    processor_.UseNodeArena(kept ? nullptr : &nodes_);
  }

  // The top container's inlines are all done, its handlers have run and so has the work that
  // finishes the blocks kept to the end: the rest goes, in the order the children now stand.
  void Finish(ContainerBlock& container) {
    std::vector<int> stayed;
    handedOver_ = FirstNotHandedOver(container, stayed);
    if (container.Count() > handedOver_) {
      HandOver(container, container.Count(), /*withKept=*/true);
    }
    // A kept block left before the blocks written still goes, last.
    for (const int index : stayed) HandOverRun(container, index, index + 1);
  }

  // Where the children not handed over yet begin.
  int HandedOver() const noexcept { return handedOver_; }

  // The indexes of the top-level blocks found waiting since the last call.
  std::vector<int> TakeSettledWaiting() { return std::exchange(settledWaiting_, {}); }

 private:
  // Each hand-over and clearing costs a little; the inlines of a few leaves, and the blocks they
  // came from, are still in the first-level data cache when they are written, those of 64 were
  // not.
  static constexpr std::size_t LeavesPerStage = 12;

  bool Holds(const ContainerBlock& container) const noexcept {
    return processor_.KeepsTreeToEnd() || container.ProcessInlinesEnd().HasSubscribers();
  }

  bool IsKept(const Block* block) const noexcept {
    for (const InlineProcessor::KeptBlock& kept : processor_.KeptBlocks()) {
      if (kept.Block == block) return true;
    }
    return false;
  }

  // Where the children not handed over begin once the end handlers may have moved kept blocks
  // that were stepped over to the end (nothing else changes the children written): the place
  // moves back by one for each. `stayed` receives the indexes of those still where they were.
  int FirstNotHandedOver(const ContainerBlock& container, std::vector<int>& stayed) const {
    const std::span<Block* const> children = container.Children();
    int moved = 0;
    for (const SteppedOver& kept : steppedOver_) {
      const int index = kept.Index - moved;
      if (index < container.Count() && children[static_cast<std::size_t>(index)] == kept.Kept) {
        stayed.push_back(index);
      } else {
        ++moved;
      }
    }
    return handedOver_ - moved;
  }

  // Hands over the children from `handedOver_` up to `index`, stepping over kept blocks unless
  // `withKept`.
  void HandOver(ContainerBlock& container, int index, bool withKept = false) {
    int run = handedOver_;
    if (!withKept && !processor_.KeptBlocks().empty()) {
      const std::span<Block* const> children = container.Children();
      for (int next = handedOver_; next < index; ++next) {
        const Block* child = children[static_cast<std::size_t>(next)];
        if (!IsKept(child)) continue;
        if (next > run) HandOverRun(container, run, next);
        // Written last: the arenas that hold part of it stay (on the streaming road).
        document_.PinBlockArenas(next);
        steppedOver_.push_back(SteppedOver{child, next});
        run = next + 1;
      }
    }
    if (index > run) HandOverRun(container, run, index);
    handedOver_ = index;
    // No leaf keeps a root that is about to go.
    for (Syntax::LeafBlock* leaf : leaves_) leaf->SetInline(nullptr);
    leaves_.clear();
    nodes_.Clear();
    processor_.NodeArenaCleared();
  }

  struct WaitingBlock {
    std::vector<Syntax::LeafBlock*> Leaves;
    std::vector<std::string> Labels;  // those missed that a later line may still define
  };

  // Whether each label `block` missed is defined now or can be defined no more. A label found so
  // stays so (definitions only come, and the source that may still hold one only shrinks): it
  // leaves the block's list, so that the checks after each step of the source cost no more than
  // the labels settled since.
  bool IsFinal(const MarkdownDocument& document, WaitingBlock& block) const {
    std::vector<std::string>& labels = block.Labels;
    while (!labels.empty()) {
      Syntax::LinkReferenceDefinition* definition = nullptr;
      if (!Syntax::LinkReferenceDefinitionExtensions::TryGetLinkReferenceDefinition(
              document, labels.back(), definition) &&
          candidates_->MayDefine(labels.back())) {
        candidates_->ForgetMisses();
        return false;
      }
      labels.pop_back();
    }
    candidates_->ForgetMisses();
    return true;
  }

  // The leaves of the top-level block parsed early last are all done: it waits, or their large
  // line arrays go back.
  void SettleTop() {
    if (currentWaits_) {
      settledWaiting_.push_back(currentTop_);
      waiting_.push_back(currentTop_);
      waitingBlocks_.push_back(WaitingBlock{currentLeaves_, std::move(currentLabels_)});
    } else {
      ReleaseLargeLines(currentLeaves_);
    }
    currentLeaves_.clear();
    currentLabels_.clear();
    currentWaits_ = false;
    currentTop_ = -1;
  }

  // The line arrays of settled leaves that are large enough to give their pages back go now.
  // The smaller ones would only wait in their block arena's free list, where the next leaves
  // rarely find them (the block phase is in a newer arena by then), and go with the arena.
  static void ReleaseLargeLines(std::span<Syntax::LeafBlock* const> leaves) noexcept {
    static constexpr std::size_t LargeLinesBytes = 64 * 1024;
    for (Syntax::LeafBlock* leaf : leaves) {
      const auto capacity = static_cast<std::size_t>(leaf->Lines.Capacity());
      if (capacity * sizeof(Helpers::StringLine) >= LargeLinesBytes) leaf->Lines.Release();
    }
  }

  void HandOverRun(ContainerBlock& container, int from, int to) {
    // Each handler over the blocks before the next handler, as on the whole-tree road.
    if (handlers_ != nullptr) {
      for (const ProcessDocumentSubscription& subscription : *handlers_) {
        RunBlockHandler(subscription, document_, from, to);
      }
    }
    // A waiting block goes as a later text, the runs around it as they are.
    int run = from;
    for (; nextWaiting_ < waiting_.size() && waiting_[nextWaiting_] < to; ++nextWaiting_) {
      const int waiting = waiting_[nextWaiting_];
      if (waiting > run) done_(container, run, waiting);
      (*waits_)(container, waiting);
      run = waiting + 1;
    }
    if (to > run) done_(container, run, to);
  }

  const MarkdownParser::BlocksDone& done_;
  const MarkdownParser::BlockWaits* const waits_;
  InlineProcessor& processor_;
  MarkdownDocument& document_;  // the top container
  const ProcessDocumentHandlers handlers_;
  Helpers::Arena nodes_;
  // The inlines of the waiting blocks written as soon as they were final, and their leaves.
  Helpers::Arena finals_;
  std::vector<Syntax::LeafBlock*> finalLeaves_;
  std::vector<Syntax::LeafBlock*> leaves_;
  int handedOver_ = 0;
  // The kept blocks a hand-over stepped over, in order, and where they stood.
  struct SteppedOver {
    const Block* Kept;
    int Index;
  };
  std::vector<SteppedOver> steppedOver_;
  // The walk is in a block kept to the end.
  bool inKept_ = false;
  // The leaves parsed before a definition they named was known, and the indexes of the
  // top-level blocks that hold them, in order; those before `nextWaiting_` were handed over.
  std::vector<WaitingBlock> waitingBlocks_;
  std::vector<int> waiting_;
  std::size_t nextWaiting_ = 0;
  // The waiting blocks before this one are final (`TakeFinalWaiting`).
  std::size_t nextFinal_ = 0;
  // The waiting blocks before this one were found final, and stay so (`TakeFinalWaiting`).
  std::size_t checkedFinal_ = 0;
  DefinitionCandidates* candidates_ = nullptr;
  std::vector<std::string> currentLabels_;
  // The top-level block parsed early last (-1: none, or settled), its leaves so far, and
  // whether one of them missed a definition.
  int currentTop_ = -1;
  std::vector<Syntax::LeafBlock*> currentLeaves_;
  bool currentWaits_ = false;
  std::vector<int> settledWaiting_;
};

// The innermost entry of the walk's stack that is on `container`, or null.
ContainerItem* FindOnStack(std::vector<ContainerItem>& stack, const ContainerBlock* container) {
  for (std::size_t k = stack.size(); k-- > 0;) {
    if (stack[k].Container == container) return &stack[k];
  }
  return nullptr;
}

// An inline parser replaced a container block around its leaf (`ReplaceParentContainer`): the
// walk goes on in the replacement, and the request is taken.
void TakeContainerReplacement(InlineProcessor& processor, std::vector<ContainerItem>& stack) {
  const InlineProcessor::ContainerReplacement taken = processor.TakeContainerReplacement();
  ContainerItem* replaced = FindOnStack(stack, taken.Replaced);
  if (replaced == nullptr) {
    ThrowHelper::InvalidOperationException("Cannot find the parent block to replace");
  }
  replaced->Container = taken.Replacement;
}

// The inline phase's walk over the block tree, in document order, with an explicit stack instead
// of recursion: each leaf that asks for it gets its inlines, each container sees its begin and end
// raised around its children, and the leaves marked for removal go when their container is done.
class InlineWalk {
 public:
  InlineWalk(InlineProcessor& processor, MarkdownDocument& document, Stages* stages)
      : processor_(processor), document_(document), stages_(stages) {
    stack_.reserve(capacity_);
    stack_.push_back(ContainerItem{&document, 0, 0, 0});
  }

  // The top container's child the walk is at (or in).
  int TopIndex() const noexcept { return stack_.front().Index - (stack_.size() > 1 ? 1 : 0); }

  // Walks on up to the top container's child at `limit` (to the end by default); a walk that
  // stops there goes on from there at the next call.
  void Run(int limit = std::numeric_limits<int>::max()) {
    while (!stack_.empty()) {
      if (stack_.size() == 1) {
        if (stages_ != nullptr) StageTopLevel();
        if (stack_.front().Index >= limit) return;
      }
      ContainerItem& item = stack_.back();
      if (item.Index >= item.Container->Count()) {
        LeaveContainer(item);
        continue;
      }
      Block* block = (*item.Container)[item.Index];
      if (block->IsLeafBlock()) {
        VisitLeaf(item, *static_cast<Syntax::LeafBlock*>(block));
      } else if (block->IsContainerBlock()) {
        EnterContainer(item, *static_cast<ContainerBlock*>(block));
      } else {
        ++item.Index;  // a blank-line marker: nothing to parse
      }
    }
  }

 private:
  // On the staged road, the top-level blocks before the walk's place are done.
  void StageTopLevel() {
    ContainerItem& top = stack_.front();
    if (!insertions_.empty() && removals_.empty() && InsertionsDue(top)) {
      InsertBlocks(*top.Container, insertions_);
      top.Index += static_cast<int>(insertions_.size());
      insertions_.clear();
    }
    stages_->TopLevelDoneUpTo(*top.Container, top.Index,
                              !removals_.empty() || !insertions_.empty());
    stages_->Entering(*top.Container, top.Index);
  }

  // Whether the blocks to put into the top container go in before this hand-over. Each pass
  // moves every child after the first of them, so a pass waits until the walk has gone past
  // a share of those children since then: the passes cost a bounded multiple of the walk,
  // and the inlines held meanwhile are a small share of those the document has.
  bool InsertionsDue(const ContainerItem& top) const noexcept {
    static constexpr long long kChildrenMovedPerChildWalked = 64;
    if (!stages_->HandOverDue(top.Index)) return false;
    const int first = insertions_.front().Index;
    return static_cast<long long>(top.Index - first) * kChildrenMovedPerChildWalked >=
           top.Container->Count() - first;
  }

  // Every child of the container on top is done.
  void LeaveContainer(ContainerItem& item) {
    if (insertions_.size() > item.FirstInsertion) {
      InsertBlocks(*item.Container,
                   std::span<const Insertion>(insertions_).subspan(item.FirstInsertion));
      insertions_.resize(item.FirstInsertion);
    }
    if (removals_.size() > item.FirstRemoval) {
      const int from = stages_ != nullptr && stack_.size() == 1 ? stages_->HandedOver() : 0;
      RemoveLeaves(*item.Container, std::span<Block* const>(removals_).subspan(item.FirstRemoval),
                   from);
      removals_.resize(item.FirstRemoval);
    }
    RaiseEnd(*item.Container, processor_);
    stack_.pop_back();
  }

  // The leaf's inlines, then what its parser asked for: a new container around the walk, the
  // leaf's removal or its replacement, a block after it.
  void VisitLeaf(ContainerItem& item, Syntax::LeafBlock& leaf) {
    RaiseBegin(leaf, processor_);
    if (leaf.ProcessInlines) {
      const std::uint64_t missedBefore = document_.MissedDefinitionLookups();
      processor_.ProcessInlineLeaf(&leaf);
      if (stages_ != nullptr) {
        stages_->LeafDone(leaf);
        if (processor_.KeepsLeafLines()) {
          const int top = stack_.size() == 1 ? item.Index : stack_.front().Index - 1;
          stages_->LeafParsedEarly(leaf, top, document_.MissedDefinitionLookups() != missedBefore);
        }
      }
      if (processor_.HasContainerReplacement()) TakeContainerReplacement(processor_, stack_);
      if (leaf.RemoveAfterProcessInlines) {
        removals_.push_back(&leaf);
      } else if (Syntax::Block* replacement = processor_.LeafReplacement()) {
        item.Container->Set(item.Index, replacement);
      }
      if (Syntax::Block* after = processor_.BlockAfterLeaf()) {
        insertions_.push_back(Insertion{item.Index, after});
      }
    }
    RaiseLeafEnd(leaf, processor_);
    ++item.Index;
  }

  // The walk goes down into `child`; one marked for removal leaves its parent first. The stack
  // doubles from 4 items and may not pass the depth limit.
  void EnterContainer(ContainerItem& item, ContainerBlock& child) {
    if (child.RemoveAfterProcessInlines) {
      item.Container->RemoveAt(item.Index);
    } else {
      ++item.Index;
    }
    if (stack_.size() == capacity_) {
      capacity_ *= 2;
      ThrowHelper::CheckDepthLimit(static_cast<int>(capacity_));
      stack_.reserve(capacity_);  // `item` is not used past this point
    }
    stack_.push_back(ContainerItem{&child, 0, removals_.size(), insertions_.size()});
    RaiseBegin(child, processor_);
  }

  InlineProcessor& processor_;
  MarkdownDocument& document_;
  Stages* const stages_;
  std::size_t capacity_ = 4;
  std::vector<ContainerItem> stack_;
  std::vector<Block*> removals_;
  std::vector<Insertion> insertions_;
};

void ProcessInlines(InlineProcessor& processor, MarkdownDocument& document,
                    Stages* stages = nullptr) {
  RaiseBegin(document, processor);
  InlineWalk(processor, document, stages).Run();
  FinishKeptBlocks(processor);
  if (stages != nullptr) stages->Finish(document);
}

// How much source the streaming road reads before it walks the blocks closed meanwhile: the
// source, blocks and lines of a step, and the page written from them, still fit the first-level
// data cache when their inlines are parsed.
constexpr std::size_t StreamStep = 4 * 1024;

// Where the step of the source from `from` ends: after the first line ending at or past
// `StreamStep` bytes, or at the end.
std::size_t StepEnd(std::string_view source, std::size_t from) {
  if (source.size() - from <= StreamStep) return source.size();
  const void* lineFeed =
      std::memchr(source.data() + from + StreamStep, '\n', source.size() - from - StreamStep);
  if (lineFeed == nullptr) return source.size();
  return static_cast<std::size_t>(static_cast<const char*>(lineFeed) - source.data()) + 1;
}

// The line watch of the streaming road: the reader sees one step of the source, and each line
// it gives views the whole source as on the other roads.
StringSlice ViewWholeSource(Helpers::LineReader& /*reader*/, MarkdownDocument& document,
                            const StringSlice& line, std::size_t& /*watchFrom*/) {
  StringSlice whole = line;
  whole.Text = document.SourceText();
  return whole;
}

// Where the walk may go in the top container while the block phase runs: up to its open child,
// and never to its last child (the next lines may still change or follow it).
int ClosedTopLevelEnd(const BlockProcessor& blocks, const MarkdownDocument& document, int walked) {
  int end = document.Count() - 1;
  const std::vector<Helpers::BlockWrapper>& opened = blocks.OpenedBlocks();
  if (opened.size() > 1) {
    // The open child stands last, or before the definitions' group made while it was open.
    const std::span<Block* const> children = document.Children();
    int index = end;
    while (index >= walked && children[static_cast<std::size_t>(index)] != opened[1].Block) {
      --index;
    }
    end = std::min(end, std::max(index, walked));
  }
  return std::max(end, walked);
}

// Whether every extension of `pipeline` allows the streaming road, and no block parser has a
// `Closed` or `InlinesProcessed` handler (one may reach the document's inline events, which
// the streaming road raises before the block phase is done).
bool PipelineStreams(const MarkdownPipeline& pipeline) {
  for (const auto& extension : pipeline.Extensions) {
    if (!extension->AllowsStreaming()) return false;
  }
  for (const std::unique_ptr<BlockParser>& parser : pipeline.BlockParsers()) {
    if (parser->Closed.HasSubscribers() || parser->InlinesProcessed.HasSubscribers()) return false;
  }
  return true;
}

// Whether a staged parse with `pipeline` may also stream: the pipeline allows it, no top-level
// block handler would read a block parsed before every definition was known, and the caller
// takes the blocks that wait for them.
bool MayStream(const MarkdownPipeline& pipeline, const ProcessDocumentHandlers& handlers,
               MarkdownParser::LaterText laterText, const MarkdownParser::BlockWaits* waits) {
  if (waits == nullptr || laterText != MarkdownParser::LaterText::Allowed) return false;
  if (handlers != nullptr) {
    for (const ProcessDocumentSubscription& subscription : *handlers) {
      if (subscription.BlockHandler) return false;
    }
  }
  return PipelineStreams(pipeline);
}

// Where the steps of the streaming road began, by the last line each read.
class StepStarts {
 public:
  void Add(int lastLine, std::size_t start) { steps_.push_back({lastLine, start}); }

  // Where the step that read line `line` began (a line not read yet: the last step's start).
  std::size_t StartOf(int line) const {
    const auto found =
        std::lower_bound(steps_.begin(), steps_.end(), line,
                         [](const Step& step, int wanted) { return step.LastLine < wanted; });
    return found == steps_.end() ? steps_.back().Start : found->Start;
  }

 private:
  struct Step {
    int LastLine;
    std::size_t Start;
  };
  std::vector<Step> steps_;
};

// Where the definitions not read yet may begin, given the first top-level block not walked:
// where that block begins, or where the step that read its first line began when its span does
// not say.
std::size_t FirstUnread(const Block& block, const StepStarts& steps) {
  const std::size_t stepStart = steps.StartOf(block.Line());
  const int start = block.Span.Start;
  return start >= 0 && static_cast<std::size_t>(start) > stepStart ? static_cast<std::size_t>(start)
                                                                   : stepStart;
}

// Lets the document's missed lookups ask `later` while it lives.
class WatchGuard {
 public:
  WatchGuard(MarkdownDocument& document, const MarkdownDocument::LaterDefinitions* later) noexcept
      : document_(document) {
    document.WatchLaterDefinitions(later);
  }
  ~WatchGuard() { document_.WatchLaterDefinitions(nullptr); }
  WatchGuard(const WatchGuard&) = delete;
  WatchGuard& operator=(const WatchGuard&) = delete;

 private:
  MarkdownDocument& document_;
};

// After a walk: the block arenas of the blocks found waiting stay (`PinBlockArenas`), and those
// of the blocks handed over go.
void ReleaseBlocks(MarkdownDocument& document, Stages& stages) {
  for (const int waiting : stages.TakeSettledWaiting()) document.PinBlockArenas(waiting);
  document.ReleaseBlockArenasBefore(stages.HandedOver());
}

// When the blocks written as later texts are all final, their texts are written now
// (`waitingFinal`) and their arenas may go.
void WriteFinalWaiting(MarkdownDocument& document, Stages& stages,
                       const MarkdownParser::WaitingFinal& waitingFinal) {
  std::vector<int> ready;
  if (!stages.TakeFinalWaiting(document, ready)) return;
  waitingFinal();
  stages.FinalWritten();
  for (const int index : ready) document.UnpinBlockArenas(index);
  ReleaseBlocks(document, stages);
}

// The streaming road: the block phase reads the source a step at a time, and after each step
// the inlines of the top-level blocks it closed are parsed and handed to `stages` (written and
// dropped), so that only a few blocks are alive at any time. A U+0000 in a step switches the
// document to its replaced copy from that step on, as the line watch does on the other roads.
void StreamSource(MarkdownDocument& document, BlockLineDriver& blocks, InlineProcessor& inlines,
                  Stages& stages, const MarkdownParser::WaitingFinal* waitingFinal) {
  inlines.SetKeepsLeafLines(true);
  // A leaf's lines go with its block arena, soon after it closed (a large array once its block
  // is settled): no copy to shrink them.
  blocks.SetLineGroupsShrink(false);
  document.StartBlockArenas();
  RaiseBegin(document, inlines);
  InlineWalk walk(inlines, document, &stages);
  std::string_view source = document.SourceText();
  std::optional<DefinitionCandidates> candidates(std::in_place, source);
  const WatchGuard watch(document, &*candidates);
  if (waitingFinal != nullptr) stages.UseCandidates(&*candidates);
  StepStarts steps;
  Helpers::LineReader reader(source);
  bool replaced = false;
  for (std::size_t from = 0; from < source.size();) {
    std::size_t end = StepEnd(source, from);
    if (!replaced && std::memchr(source.data() + from, '\0', end - from) != nullptr) {
      source = document.SetSourceText(ReplaceNullCharacters(source, from));
      replaced = true;
      end = StepEnd(source, from);
      candidates.emplace(source);  // the later offsets moved
      document.WatchLaterDefinitions(&*candidates);
      if (waitingFinal != nullptr) stages.UseCandidates(&*candidates);
    }
    reader.Text = source.substr(0, end);
    reader.Position = static_cast<int>(from);
    blocks.ProcessLines(reader, &ViewWholeSource);
    steps.Add(blocks->LineIndex(), from);
    const int limit = ClosedTopLevelEnd(*blocks, document, walk.TopIndex());
    from = end;
    // The definitions not read yet stand in the blocks from the first one not walked on.
    candidates->ReadUpTo(limit < document.Count() ? FirstUnread(*document[limit], steps) : end);
    walk.Run(limit);
    ReleaseBlocks(document, stages);
    if (waitingFinal != nullptr) WriteFinalWaiting(document, stages, *waitingFinal);
  }
  blocks.CloseAll(/*force=*/true);
  document.LineCount = blocks->LineIndex();
  inlines.SetKeepsLeafLines(false);
  walk.Run();
  FinishKeptBlocks(inlines);
  stages.ParseWaitingAgain();
  stages.Finish(document);
}

// Runs both phases over the source `document` holds; with `done`, in stages, and streaming
// when the pipeline allows it and `waits` is given.
void ParseSource(MarkdownDocument* document, const std::shared_ptr<MarkdownPipeline>& pipeline,
                 MarkdownParserContext* context, const MarkdownParser::BlocksDone* done = nullptr,
                 MarkdownParser::LaterText laterText = MarkdownParser::LaterText::Refused,
                 const MarkdownParser::BlockWaits* waits = nullptr,
                 const MarkdownParser::WaitingFinal* waitingFinal = nullptr) {
  MarkdownPipeline& used = pipeline != nullptr ? *pipeline : *Markdown::DefaultPipeline();
  const std::string_view source = document->SourceText();
  // Handlers may change the pipeline's subscriptions, and so may other threads: this parse
  // keeps to the ones it started with.
  const ProcessDocumentHandlers handlers = used.DocumentProcessed.Load();

  if (used.PreciseSourceLocation) {
    document->LineStartIndexes.emplace();
    document->LineStartIndexes->reserve(
        static_cast<std::size_t>(std::clamp<std::size_t>(source.size() / 32, 4, 512)));
  }

  if (done != nullptr && MayStream(used, handlers, laterText, waits)) {
    BlockLineDriver blocks(document, &used.BlockParsers(), context, used.TrackTrivia);
    blocks->Open(document);
    InlineProcessor::Rental inlines = InlineProcessor::Rent(
        document, &used.InlineParsers(), used.PreciseSourceLocation, context, used.TrackTrivia);
    inlines->SetDebugLog(used.DebugLog);
    inlines->SetDefersOutput(true);
    Stages stages(*done, *inlines, *document, handlers, waits);
    StreamSource(*document, blocks, *inlines, stages, waitingFinal);
    return;
  }

  {
    BlockLineDriver blocks(document, &used.BlockParsers(), context, used.TrackTrivia);
    blocks->Open(document);
    ProcessBlocks(blocks, *document);
    if (used.TrackTrivia) blocks.GiveTrailingTrivia();
    document->LineCount = blocks->LineIndex();
  }

  {
    InlineProcessor::Rental inlines = InlineProcessor::Rent(
        document, &used.InlineParsers(), used.PreciseSourceLocation, context, used.TrackTrivia);
    inlines->SetDebugLog(used.DebugLog);
    if (done != nullptr) {
      inlines->SetDefersOutput(laterText == MarkdownParser::LaterText::Allowed);
      Stages stages(*done, *inlines, *document, handlers);
      ProcessInlines(*inlines, *document, &stages);
    } else {
      ProcessInlines(*inlines, *document);
    }
  }

  // In stages, each block's handlers ran before it was handed over, and a whole-document
  // handler (one subscribed after the road was chosen) would find the blocks' inlines gone.
  if (handlers == nullptr || done != nullptr) return;
  for (const ProcessDocumentSubscription& subscription : *handlers) {
    if (subscription.Handler) subscription.Handler(*document);
    RunBlockHandler(subscription, *document, 0, document->Count());
  }
}

}  // namespace

bool MarkdownParser::MayStream(const MarkdownPipeline& pipeline) {
  return PipelineStreams(pipeline);
}

MarkdownParser::CheckedText MarkdownParser::CheckLength(std::string_view text) {
  std::size_t length = text.size();
  // Only a text longer than a third of the limit can pass it by its U+0000 growing; one already
  // past it is not read at all.
  if (length > Helpers::LineReader::MaxTextLength / 3 &&
      length <= Helpers::LineReader::MaxTextLength) {
    length += 2 * static_cast<std::size_t>(std::count(text.begin(), text.end(), '\0'));
  }
  Helpers::LineReader::CheckTextLength(length);
  return CheckedText(text);
}

std::unique_ptr<MarkdownDocument> MarkdownParser::Parse(
    std::string_view text, const std::shared_ptr<MarkdownPipeline>& pipeline,
    MarkdownParserContext* context) {
  CheckLength(text);
  auto document = std::make_unique<MarkdownDocument>();
  document->SetSourceText(PrepareSource(text));
  ParseSource(document.get(), pipeline, context);
  return document;
}

namespace {

std::unique_ptr<MarkdownDocument> NewBorrowingDocument(MarkdownParser::CheckedText checked) {
  std::string_view text = checked.Text();
  auto document = std::make_unique<MarkdownDocument>();
  if (text.data() == nullptr) text = std::string_view("", 0);  // as the copy would be
  // A U+0000 is found by the line loop, which then switches to a replaced copy.
  document->BorrowSourceText(text);
  return document;
}

}  // namespace

std::unique_ptr<MarkdownDocument> MarkdownParser::ParseBorrowed(
    std::string_view text, const std::shared_ptr<MarkdownPipeline>& pipeline,
    MarkdownParserContext* context) {
  return ParseBorrowed(CheckLength(text), pipeline, context);
}

std::unique_ptr<MarkdownDocument> MarkdownParser::ParseBorrowed(
    CheckedText text, const std::shared_ptr<MarkdownPipeline>& pipeline,
    MarkdownParserContext* context) {
  auto document = NewBorrowingDocument(text);
  ParseSource(document.get(), pipeline, context);
  return document;
}

std::unique_ptr<MarkdownDocument> MarkdownParser::ParseBorrowedInStages(
    std::string_view text, const std::shared_ptr<MarkdownPipeline>& pipeline,
    const BlocksDone& done, MarkdownParserContext* context, LaterText laterText,
    const BlockWaits* waits, const WaitingFinal* waitingFinal) {
  return ParseBorrowedInStages(CheckLength(text), pipeline, done, context, laterText, waits,
                               waitingFinal);
}

std::unique_ptr<MarkdownDocument> MarkdownParser::ParseBorrowedInStages(
    CheckedText text, const std::shared_ptr<MarkdownPipeline>& pipeline, const BlocksDone& done,
    MarkdownParserContext* context, LaterText laterText, const BlockWaits* waits,
    const WaitingFinal* waitingFinal) {
  auto document = NewBorrowingDocument(text);
  ParseSource(document.get(), pipeline, context, &done, laterText, waits, waitingFinal);
  return document;
}

}  // namespace Zarodor::Parsers
