#include "engine/parsers/InlineProcessor.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "engine/helpers/CharHelper.h"
#include "engine/helpers/ThrowHelper.h"
#include "engine/parsers/inlines/UnresolvedDelimiters.h"
#include "engine/syntax/ContainerBlock.h"
#include "engine/syntax/HeadingBlock.h"
#include "engine/syntax/LeafBlock.h"
#include "engine/syntax/TypeName.h"
#include "engine/syntax/TypeTest.h"
#include "engine/syntax/inlines/ContainerInline.h"
#include "engine/syntax/inlines/DelimiterInline.h"
#include "engine/syntax/inlines/LineBreakInline.h"

namespace Zarodor::Parsers {

using Helpers::StringSlice;
using Helpers::ThrowHelper;
using Syntax::Inlines::ContainerInline;

InlineProcessor::InlineProcessorCache& InlineProcessor::Cache() {
  static InlineProcessorCache cache;
  return cache;
}

InlineProcessor::Rental InlineProcessor::Rent(Syntax::MarkdownDocument* document,
                                              InlineParserList* parsers, bool preciseSourceLocation,
                                              MarkdownParserContext* context, bool trackTrivia) {
  Rental rental = Cache().Rent();
  rental->Setup(document, parsers, preciseSourceLocation, context, trackTrivia);
  return rental;
}

void InlineProcessor::Setup(Syntax::MarkdownDocument* document, InlineParserList* parsers,
                            bool preciseSourceLocation, MarkdownParserContext* context,
                            bool trackTrivia) {
  if (document == nullptr) ThrowHelper::ArgumentNullException("document");
  if (parsers == nullptr) ThrowHelper::ArgumentNullException("parsers");
  if (document != document_) ForgetRecycledDelimiters();
  document_ = document;
  nodeArena_ = &document->GetArena();
  keepsTreeToEnd_ = false;
  defersOutput_ = false;
  keepsLeafLines_ = false;
  keptBlocks_.clear();
  parsers_ = parsers;
  preciseSourceLocation_ = preciseSourceLocation;
  context_ = context;
  trackTrivia_ = trackTrivia;
  if (parserStates_.size() < parsers->size()) parserStates_.resize(parsers->size());
}

void InlineProcessor::Reset() {
  block_ = nullptr;
  leafReplacement_ = nullptr;
  blockAfterLeaf_ = nullptr;
  inline_ = nullptr;
  root_ = nullptr;
  parsers_ = nullptr;
  context_ = nullptr;
  document_ = nullptr;
  debugLog_ = nullptr;
  preciseSourceLocation_ = false;
  trackTrivia_ = false;
  lineIndex_ = 0;
  previousSliceOffset_ = 0;
  previousLineIndexForSliceOffset_ = 0;
  leafTextStart_ = 0;
  literalParser_.PostMatch = nullptr;
  containerToReplace_ = nullptr;
  replacementContainer_ = nullptr;
  lineOffsets_.clear();
  openContainers_.clear();
  openContainerDepth_ = 0;
  mayHoldDelimiters_ = false;
  for (std::any& state : parserStates_) state.reset();
  usedParserStates_.clear();
  ForgetRecycledDelimiters();
  nodeArena_ = nullptr;
  keepsTreeToEnd_ = false;
  defersOutput_ = false;
  keepsLeafLines_ = false;
  keptBlocks_.clear();
}

void InlineProcessor::CacheLeafState(std::size_t index, const InlineParser* parser,
                                     Syntax::DataKey type, void* state) {
  if (index >= leafStateCache_.size()) leafStateCache_.resize(index + 1);
  leafStateCache_[index] = {parser, type, state};
}

void InlineProcessor::ForgetRecycledDelimiters() {
  // The memory belongs to the document just done (and so do the parsers' states).
  leafStateCache_.clear();
  NodeArenaCleared();
}

void InlineProcessor::NodeArenaCleared() noexcept {
  for (RecycledDelimiters& list : delimiterFreeLists_) list.Head = nullptr;
  leafDelimiters_.clear();
}

std::uint32_t InlineProcessor::NewDelimiterListIndex() noexcept {
  static std::atomic<std::uint32_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

void InlineProcessor::RecycleLeafDelimiters() {
  for (Syntax::Inlines::DelimiterInline* node : leafDelimiters_) {
    // One still linked anywhere (kept in a tree, or holding a dropped subtree) stays as it is.
    if (node->Parent() != nullptr || node->FirstChild() != nullptr ||
        node->PreviousSibling() != nullptr || node->NextSibling() != nullptr) {
      continue;
    }
    // Delimiter types keep nothing the arena does not own (see NewDelimiter), and the arena
    // never runs their destructors: neither does the reuse, unless the node owns a store made
    // before it was placed.
    const std::uint32_t list = node->RecycleList;
    if (list == UnrecycledList) continue;
    if (node->PlacementArena() == nullptr) node->~DelimiterInline();
    void* memory = node;
    void*& head = delimiterFreeLists_[list].Head;
    std::memcpy(memory, &head, sizeof head);
    head = memory;
  }
  leafDelimiters_.clear();
}

bool InlineProcessor::MayKeepDelimiters() const noexcept {
  // A leaf's delimiters are made while it is parsed; one made any other way than through
  // NewDelimiter (a family's `New`) shows in the thread's count.
  const std::uint64_t constructed =
      Syntax::Inlines::DelimiterInline::ConstructedOnThisThread() - delimitersConstructedBefore_;
  if (constructed != leafDelimiters_.size()) return true;
  for (const Syntax::Inlines::DelimiterInline* made : leafDelimiters_) {
    if (made->Parent() != nullptr) return true;
  }
  return false;
}

void InlineProcessor::ReplaceParentContainer(Syntax::ContainerBlock* container,
                                             Syntax::ContainerBlock* newContainer) {
  if (containerToReplace_ != nullptr) {
    ThrowHelper::InvalidOperationException("A block is already being replaced");
  }
  containerToReplace_ = container;
  replacementContainer_ = newContainer;
}

void InlineProcessor::AddLiteralPostMatch(Inlines::LiteralInlineParser::PostMatchDelegate hook) {
  auto& postMatch = literalParser_.PostMatch;
  if (!postMatch) {
    postMatch = std::move(hook);
    return;
  }
  postMatch = [earlier = std::move(postMatch), hook = std::move(hook)](InlineProcessor& processor,
                                                                       StringSlice& slice) {
    earlier(processor, slice);
    hook(processor, slice);
  };
}

// The scan of the line offsets from the cached line on; `lineIndex` comes in as the line to
// start from.
int InlineProcessor::FindSourcePosition(int sliceOffset, int& lineIndex, int& column) {
  const int lineCount = static_cast<int>(lineOffsets_.size());
  for (; lineIndex < lineCount; ++lineIndex) {
    if (lineOffsets_[static_cast<std::size_t>(lineIndex)].End >= sliceOffset) {
      return PositionOnLine(sliceOffset, lineIndex, column);
    }
  }
  return 0;
}

int InlineProcessor::GetSourcePositionAt(int sliceOffset, int& lineIndex, int& column) const {
  column = 0;
  lineIndex = 0;
  if (!preciseSourceLocation_) return 0;
  // The first line that ends at or after the offset, as the scan from the first line finds it.
  const auto line = std::partition_point(
      lineOffsets_.begin(), lineOffsets_.end(),
      [sliceOffset](const Helpers::StringLineGroup::LineOffset& l) { return l.End < sliceOffset; });
  lineIndex = static_cast<int>(line - lineOffsets_.begin());
  if (line == lineOffsets_.end()) return 0;
  column = sliceOffset - line->Start + line->Column;
  lineIndex += lineIndex_;
  return sliceOffset - line->Start + line->LinePosition + line->Offset;
}

Syntax::SourceSpan InlineProcessor::GetSourcePositionFromLocalSpan(Syntax::SourceSpan span) {
  if (span.IsEmpty()) return Syntax::SourceSpan::Empty();
  const int start = GetSourcePosition(span.Start);
  return Syntax::SourceSpan(start, GetSourcePosition(span.End));
}

// Inlined into every attach: the common case must not cost a call.
[[gnu::always_inline]] inline ContainerInline* InlineProcessor::UnchangedLastContainer()
    const noexcept {
  if (openContainers_.empty() || openContainers_.front() != root_) return nullptr;
  ContainerInline* deepest = openContainers_.back();
  if (openContainers_.size() > 1) {
    const ContainerInline* above = openContainers_[openContainers_.size() - 2];
    if (deepest->IsClosed() || deepest->Parent() != above || above->LastChild() != deepest) {
      return nullptr;
    }
  }
  const Syntax::Inlines::Inline* last = deepest->LastChild();
  if (last != nullptr && last->IsContainerInline() && !last->IsClosed()) return nullptr;
  return deepest;
}

// Inlined into every attach, like the unchanged-path test it starts with.
[[gnu::always_inline]] inline ContainerInline* InlineProcessor::FindLastContainerBody() {
  // Most calls follow one that left the path as it is.
  if (ContainerInline* deepest = UnchangedLastContainer()) {
    ThrowHelper::CheckDepthLimit(openContainerDepth_, true);
    return deepest;
  }
  return FindChangedLastContainer();
}

ContainerInline* InlineProcessor::FindLastContainer() { return FindLastContainerBody(); }

ContainerInline* InlineProcessor::FindChangedLastContainer() {
  if (openContainers_.empty() || openContainers_.front() != root_) {
    RebuildOpenContainers();
    return DescendOpenContainers();
  }
  // Containers closed or taken out of the tree since the last call are no longer on the path.
  // Parsers change the tree only at its open end (closing a bracket replaces its opener, and
  // resolves the runs inside), so checking the deepest entries is enough.
  while (openContainers_.size() > 1) {
    ContainerInline* last = openContainers_.back();
    ContainerInline* above = openContainers_[openContainers_.size() - 2];
    if (!last->IsClosed() && last->Parent() == above && above->LastChild() == last) break;
    if (!Parsers::Inlines::UnresolvedDelimiters::IsDelimiter(*last)) --openContainerDepth_;
    openContainers_.pop_back();
  }
  return DescendOpenContainers();
}

void InlineProcessor::RebuildOpenContainers() {
  openContainers_.clear();
  openContainers_.push_back(root_);
  openContainerDepth_ = 0;
}

ContainerInline* InlineProcessor::DescendOpenContainers() {
  for (;;) {
    Syntax::Inlines::Inline* last = openContainers_.back()->LastChild();
    if (last == nullptr || !last->IsContainerInline() || last->IsClosed()) break;
    auto* container = static_cast<ContainerInline*>(last);
    openContainers_.push_back(container);
    if (!Parsers::Inlines::UnresolvedDelimiters::IsDelimiter(*container)) ++openContainerDepth_;
  }
  ThrowHelper::CheckDepthLimit(openContainerDepth_, true);
  return openContainers_.back();
}

void InlineProcessor::SyncOpenContainers(Syntax::Inlines::Inline* placed) {
  // A parser that put its node in the tree itself (a link replacing its opener) leaves the
  // path ending at the node's parent when the node is its last child.
  ContainerInline* parent = placed->Parent();
  if (parent == nullptr || parent->LastChild() != placed) {
    openContainers_.clear();
    return;
  }
  std::size_t size = openContainers_.size();
  while (size > 0 && openContainers_[size - 1] != parent) --size;
  if (size == 0) {
    openContainers_.clear();
    return;
  }
  while (openContainers_.size() > size) {
    if (!Parsers::Inlines::UnresolvedDelimiters::IsDelimiter(*openContainers_.back())) {
      --openContainerDepth_;
    }
    openContainers_.pop_back();
  }
}

void InlineProcessor::ThrowNoProgress() const {
  std::string message =
      "The parser is in an invalid infinite loop while trying to parse inlines for block [";
  message += Syntax::GetTypeName(*block_);
  message += "] at position (";
  message += block_->ToPositionText();
  ThrowHelper::InvalidOperationException(message);
}

// Inlined into the match loop: a call would save and restore most registers at every inline.
[[gnu::always_inline]] inline void InlineProcessor::AttachInline() {
  Syntax::Inlines::Inline* const inl = inline_;
  if (inl == nullptr) {
    AttachAfterTreeChange();
    return;
  }
  if (inl->IsContainerInline()) mayHoldDelimiters_ = true;
  if (inl->Parent() != nullptr) {
    SyncOpenContainers(inl);
    return;
  }
  ContainerInline* container = FindLastContainerBody();
  if (container == inl) return;
  container->AppendChildInPlace(inl);
  if (container == root_) {
    if (root_->Span.IsEmpty()) root_->Span.Start = inl->Span.Start;
    root_->Span.End = inl->Span.End;
  }
  // An open container just appended extends the path, as the next search would find it (the
  // depth limit is checked there).
  if (inl->IsContainerInline() && !inl->IsClosed() && inl->Parent() == container &&
      container->LastChild() == inl && openContainers_.back() == container) {
    auto* opened = static_cast<ContainerInline*>(inl);
    openContainers_.push_back(opened);
    if (!Parsers::Inlines::UnresolvedDelimiters::IsDelimiter(*opened)) ++openContainerDepth_;
  }
}

void InlineProcessor::AttachAfterTreeChange() {
  // The parser changed the tree itself: continue after what is now last.
  mayHoldDelimiters_ = true;
  openContainers_.clear();
  ContainerInline* container = FindLastContainer();
  Syntax::Inlines::Inline* last = container->LastChild();
  if (last != nullptr && !last->IsContainerInline()) {
    inline_ = last;
  } else {
    inline_ = container;
  }
  if (inline_ == root_) inline_ = nullptr;
}

void InlineProcessor::AppendTriviaLineEnd(int joinedEnd) {
  // Round-trip output needs the paragraph's own line ending back; a heading writes its own.
  if (!trackTrivia_ || Syntax::IsExactly<Syntax::HeadingBlock>(*block_) ||
      block_->NewLine == Helpers::NewLine::None) {
    return;
  }
  auto* lineBreak = New<Syntax::Inlines::LineBreakInline>();
  lineBreak->IsHard = false;
  lineBreak->NewLine = block_->NewLine;
  int line = 0;
  int column = 0;
  const int position = GetSourcePosition(joinedEnd + 1, line, column);
  lineBreak->SetLine(line);
  lineBreak->SetColumn(column);
  lineBreak->Span = Syntax::SourceSpan(
      position, position + (block_->NewLine == Helpers::NewLine::CarriageReturnLineFeed ? 1 : 0));
  root_->AppendChild(lineBreak);
}

// The steps of a leaf, each inlined into ProcessInlineLeaf: they run once per leaf, and a leaf
// may be a single word.

[[gnu::always_inline]] inline StringSlice InlineProcessor::BeginLeaf(Syntax::LeafBlock* leafBlock) {
  containerToReplace_ = nullptr;
  replacementContainer_ = nullptr;
  for (const std::size_t index : usedParserStates_) parserStates_[index].reset();
  usedParserStates_.clear();
  leafDelimiters_.clear();  // those of a leaf whose processing failed are left alone
  delimitersConstructedBefore_ = Syntax::Inlines::DelimiterInline::ConstructedOnThisThread();

  root_ = New<ContainerInline>();
  leafBlock->SetInline(root_);

  inline_ = nullptr;
  block_ = leafBlock;
  leafReplacement_ = nullptr;
  blockAfterLeaf_ = nullptr;
  RebuildOpenContainers();
  mayHoldDelimiters_ = false;
  lineIndex_ = leafBlock->Line();
  previousSliceOffset_ = 0;
  previousLineIndexForSliceOffset_ = 0;
  lineOffsets_.clear();

  StringSlice slice;
  if (leafBlock->Lines.Count() > 0) {
    slice = leafBlock->Lines.ToSlice(NodeArena(), &lineOffsets_);
  }
  leafTextStart_ = slice.Start;
  if (!keepsLeafLines_) leafBlock->Lines.Release();
  return slice;
}

[[gnu::always_inline]] inline void InlineProcessor::MatchAt(
    StringSlice& slice, const Helpers::CharacterMap<InlineParserList::ParserSpan>& parsersByChar,
    InlineParserList::ParserSpan globalParsers) {
  const StringSlice saved = slice;
  const auto lead = static_cast<unsigned char>(slice.Text[static_cast<std::size_t>(slice.Start)]);
  char32_t current = lead;
  if (lead >= 0x80) {
    current = Helpers::CharHelper::DecodeUtf8(
                  slice.Text.substr(0, static_cast<std::size_t>(slice.End) + 1),
                  static_cast<std::size_t>(slice.Start))
                  .CodePoint;
  }

  for (InlineParser* parser : parsersByChar[current]) {
    slice = saved;
    if (parser->Match(*this, slice)) return;
  }
  for (InlineParser* parser : globalParsers) {
    slice = saved;
    if (parser->Match(*this, slice)) return;
  }
  slice = saved;
  literalParser_.Match(*this, slice);
}

[[gnu::always_inline]] inline void InlineProcessor::MatchInlines(StringSlice slice) {
  const auto& parsersByChar = parsers_->ParsersByChar();
  const auto globalParsers = parsers_->GlobalParsers();
  int previousStart = -1;
  while (!slice.IsEmpty()) {
    if (slice.Start == previousStart) ThrowNoProgress();
    previousStart = slice.Start;
    MatchAt(slice, parsersByChar, globalParsers);
    AttachInline();
  }
}

[[gnu::always_inline]] inline void InlineProcessor::RunPostInlineProcessors() {
  inline_ = nullptr;
  const auto postProcessors = parsers_->PostInlineProcessors();
  for (std::size_t i = 0; i < postProcessors.size(); ++i) {
    if (!postProcessors[i]->PostProcess(*this, root_, nullptr, static_cast<int>(i), true)) break;
  }
}

[[gnu::always_inline]] inline void InlineProcessor::FlattenUnresolvedDelimiters() {
  // What no post-inline processor resolved is text: flattening it keeps unmatched brackets
  // and runs from nesting the tree (and from tripping the renderer's depth limit).
  if (mayHoldDelimiters_ && MayKeepDelimiters()) {
    Parsers::Inlines::UnresolvedDelimiters::ReplaceByLiterals(*document_, *root_);
  }
}

[[gnu::always_inline]] inline void InlineProcessor::EndLeaf(Syntax::LeafBlock* leafBlock) {
  openContainers_.clear();
  RecycleLeafDelimiters();
  if (Syntax::Inlines::Inline* last = root_->LastChild()) {
    root_->Span.End = last->Span.End;
    leafBlock->UpdateSpanEnd(last->Span.End);
  }
}

void InlineProcessor::ProcessInlineLeaf(Syntax::LeafBlock* leafBlock) {
  if (leafBlock == nullptr) ThrowHelper::ArgumentNullException_leafBlock();
  const StringSlice slice = BeginLeaf(leafBlock);
  MatchInlines(slice);
  AppendTriviaLineEnd(slice.End);
  RunPostInlineProcessors();
  FlattenUnresolvedDelimiters();
  EndLeaf(leafBlock);
}

}  // namespace Zarodor::Parsers
