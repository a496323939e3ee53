#pragma once

#include <algorithm>
#include <any>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/helpers/ObjectCache.h"
#include "engine/helpers/StringLineGroup.h"
#include "engine/helpers/TextWriter.h"
#include "engine/parsers/InlineParserList.h"
#include "engine/parsers/inlines/LiteralInlineParser.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/SourceSpan.h"
#include "engine/syntax/inlines/ContainerInline.h"

namespace Zarodor {
class MarkdownParserContext;
}  // namespace Zarodor

namespace Zarodor::Syntax {
class Block;
class ContainerBlock;
class LeafBlock;
namespace Inlines {
class ContainerInline;
class DelimiterInline;
class Inline;
}  // namespace Inlines
}  // namespace Zarodor::Syntax

namespace Zarodor::Parsers {

class InlineParser;
class InlineProcessor;

namespace Inlines {
template <class TState>
TState& GetLeafState(InlineProcessor& processor, const InlineParser& parser);
template <class TState>
TState* FindLeafState(InlineProcessor& processor, const InlineParser& parser) noexcept;
inline void ForgetLeafState(InlineProcessor& processor, const InlineParser& parser) noexcept;
}  // namespace Inlines

/// The per-parse state of the inline phase. For each leaf block it joins the lines into one
/// slice, asks the parsers to match at the current character (those registered for that
/// character, then the global ones, then the literal parser), attaches what they make to the
/// deepest open container inline, and finally runs the post-inline processors.
///
/// Processors are pooled: `Rent` takes one from the static cache and the returned rental gives
/// it back (reset) when it goes out of scope.
class InlineProcessor {
 public:
  /// The pool of processors shared by all parses.
  class InlineProcessorCache final : public Helpers::ObjectCache<InlineProcessor> {
   protected:
    std::unique_ptr<InlineProcessor> NewInstance() override {
      return std::make_unique<InlineProcessor>();
    }
    void Reset(InlineProcessor& instance) override { instance.Reset(); }
  };

  /// A rented processor; returns it to the cache when destroyed.
  using Rental = Helpers::ObjectCache<InlineProcessor>::Rental;

  InlineProcessor() = default;
  InlineProcessor(const InlineProcessor&) = delete;
  InlineProcessor& operator=(const InlineProcessor&) = delete;

  /// The static cache.
  static InlineProcessorCache& Cache();

  /// Takes a processor from the cache and calls `Setup`.
  static Rental Rent(Syntax::MarkdownDocument* document, InlineParserList* parsers,
                     bool preciseSourceLocation, MarkdownParserContext* context, bool trackTrivia);

  /// Binds the processor to a parse. Null `document` or `parsers` raise ArgumentNullException
  /// ("document", "parsers"). The per-leaf state slots grow to one slot per parser when it is
  /// shorter.
  void Setup(Syntax::MarkdownDocument* document, InlineParserList* parsers,
             bool preciseSourceLocation, MarkdownParserContext* context, bool trackTrivia);

  /// Back to the initial state (the line-offset list and the per-leaf state slots are kept,
  /// emptied).
  void Reset();

  /// Parses the lines of `leafBlock` into its inline tree and releases its lines. Null raises
  /// ArgumentNullException "leafBlock".
  void ProcessInlineLeaf(Syntax::LeafBlock* leafBlock);

  /// The source offset of the character at `sliceOffset` in the joined leaf text, with its
  /// (absolute) line and its column. All 0 when precise source locations are off.
  int GetSourcePosition(int sliceOffset, int& lineIndex, int& column) {
    column = 0;
    lineIndex = sliceOffset >= previousSliceOffset_ ? previousLineIndexForSliceOffset_ : 0;
    // Off unless a pipeline asks for positions: that road stays the straight one.
    if (!preciseSourceLocation_) [[likely]]
      return 0;
    // Most asks fall on the cached line (a one-line leaf has no other): they cost no call.
    const auto cached = static_cast<std::size_t>(lineIndex);
    if (cached < lineOffsets_.size() && lineOffsets_[cached].End >= sliceOffset) {
      return PositionOnLine(sliceOffset, lineIndex, column);
    }
    return FindSourcePosition(sliceOffset, lineIndex, column);
  }
  /// The source offset only.
  int GetSourcePosition(int sliceOffset) {
    if (!preciseSourceLocation_) return 0;
    int lineIndex = 0;
    int column = 0;
    return GetSourcePosition(sliceOffset, lineIndex, column);
  }
  /// Both ends of a span of the joined text; the empty span stays (0, -1).
  Syntax::SourceSpan GetSourcePositionFromLocalSpan(Syntax::SourceSpan span);
  /// `GetSourcePosition` for an offset anywhere in the joined text, found by a binary search
  /// that leaves the cache as it is: for a parser that goes back to an earlier offset (the
  /// cache would scan from the leaf's first line).
  int GetSourcePositionAt(int sliceOffset, int& lineIndex, int& column) const;

  /// Registers that an inline parser replaced `container` by `newContainer` in the block
  /// tree, so that the parser driver continues its walk in the new one. A second registration
  /// before the driver took the first raises InvalidOperationException.
  void ReplaceParentContainer(Syntax::ContainerBlock* container,
                              Syntax::ContainerBlock* newContainer);

  /// The deepest open container inline of the current leaf: from the root, descend into the
  /// last child while it is a container inline that is not closed. More than 10240 open
  /// containers on that path raise the depth-limit error; unresolved delimiters (open link
  /// brackets, emphasis runs) do not count, since they end up as plain text.
  Syntax::Inlines::ContainerInline* FindLastContainer();

  /// Constructs a node (or any object) in the node arena (`NodeArena`).
  template <class T, class... A>
  T* New(A&&... args) {
    T* made = NodeArena().New<T>(std::forward<A>(args)...);
    if constexpr (std::is_base_of_v<Syntax::Inlines::ContainerInline, T>) {
      Syntax::Inlines::ContainerInline::NoteConstructedAs(made);
    }
    return made;
  }

  /// Constructs a delimiter node of the current leaf, owned by the document like `New` makes
  /// it. Once the leaf is done, each of its delimiters that ended up out of every tree (no
  /// parent, children or siblings: resolved, or given back as text) lends its memory to the
  /// next delimiter of the same type, so the delimiters of a whole document take about as much
  /// memory as those of its busiest leaf.
  template <class T, class... A>
  T* NewDelimiter(A&&... args) {
    static_assert(std::is_base_of_v<Syntax::Inlines::DelimiterInline, T>);
    // The arena must never destroy a node whose memory is reused (or destroy it twice).
    static_assert(Helpers::ArenaSkipsDestructor<T> || std::is_trivially_destructible_v<T>);
    const std::uint32_t list = std::min(DelimiterListIndex<T>(), UnrecycledList);
    if (list >= delimiterFreeLists_.size()) delimiterFreeLists_.resize(list + 1);
    void*& head = delimiterFreeLists_[list].Head;
    T* node;
    if (head == nullptr) {
      node = NodeArena().New<T>(std::forward<A>(args)...);
    } else {
      void* memory = head;
      std::memcpy(&head, memory, sizeof head);
      node = ::new (memory) T(std::forward<A>(args)...);
      node->PlacedInArena(NodeArena());
    }
    node->RecycleList = static_cast<std::uint8_t>(list);
    Syntax::Inlines::ContainerInline::NoteConstructedAs(node);
    leafDelimiters_.push_back(node);
    return node;
  }

  /// Where `New` and `NewDelimiter` make their nodes and where a leaf's lines are joined: the
  /// document's arena, unless `UseNodeArena` named another.
  Helpers::Arena& NodeArena() const noexcept { return *nodeArena_; }
  /// Makes the nodes and joined text of the following leaves come from `arena` (null: the
  /// document's arena again), for a caller that renders each part of the document as soon as
  /// its inlines are parsed and then clears `arena` (telling `NodeArenaCleared`). What is made
  /// there must be reachable only from those inlines: parser states, strings that a state may
  /// keep and whatever else outlives a leaf still come from the document.
  /// Switching forgets the memory that delimiters lend, which belongs to the arena left.
  void UseNodeArena(Helpers::Arena* arena) noexcept {
    Helpers::Arena* next = arena != nullptr ? arena : &document_->GetArena();
    if (next != nodeArena_) NodeArenaCleared();
    nodeArena_ = next;
  }
  /// Told that the node arena was cleared: the memory that delimiters lend went with it.
  void NodeArenaCleared() noexcept;
  /// From now on, no top-level block of this document is written before all of its inlines are
  /// done: for a parser that made a node whose output depends on a later block (a link to a
  /// heading further down). Without staged rendering it changes nothing.
  void KeepTreeToEnd() noexcept { keepsTreeToEnd_ = true; }
  /// Whether `KeepTreeToEnd` was called for this document.
  bool KeepsTreeToEnd() const noexcept { return keepsTreeToEnd_; }

  /// Whether the document's output may hold texts that are known only once the whole document
  /// is done (the HTML renderer's deferred pieces): a node whose output depends on a later block
  /// may then be written before that block, instead of keeping the tree (`KeepTreeToEnd`). Set
  /// by the caller that renders in stages into a writer that allows it.
  bool DefersOutput() const noexcept { return defersOutput_; }
  void SetDefersOutput(bool value) noexcept { defersOutput_ = value; }

  /// Whether a leaf keeps its lines once its inlines are parsed, so that the caller may parse
  /// them again (a leaf parsed before a definition it names was read) or give them back itself.
  bool KeepsLeafLines() const noexcept { return keepsLeafLines_; }
  void SetKeepsLeafLines(bool value) noexcept { keepsLeafLines_ = value; }

  /// A top-level block written after every other one, and the work that finishes it.
  struct KeptBlock {
    Syntax::Block* Block;
    Syntax::ProcessInlineDelegate Finish;
  };
  /// Writes the top-level block `block` after all the others, once the document's inlines,
  /// its end handlers and then `finish` (when given) are done, on either road: for a block whose
  /// text depends on the whole document and that `finish` moves to the document's end (the
  /// footnotes). When the document is written in stages, the blocks around it go as they are
  /// done, and its own inlines are made in the document's arena, so that they survive. `finish`
  /// may change only this block and nodes that live as long as the document, never the inlines
  /// of other blocks. To be called before the inline walk reaches the block (from the document's
  /// `ProcessInlinesBegin`).
  void KeepBlockToEnd(Syntax::Block& block, Syntax::ProcessInlineDelegate finish = {}) {
    keptBlocks_.push_back(KeptBlock{&block, std::move(finish)});
  }
  /// The blocks `KeepBlockToEnd` was given for this document, in order.
  const std::vector<KeptBlock>& KeptBlocks() const noexcept { return keptBlocks_; }

  /// The state object `GetLeafState` (engine/parsers/inlines/InlineParserHelpers.h) found for
  /// the parser at `index` of the list and type `type` in the current document, or null; it is
  /// found in the document's data once per document and parser instead of once per leaf.
  void* CachedLeafState(std::size_t index, const InlineParser* parser,
                        Syntax::DataKey type) const noexcept {
    if (index >= leafStateCache_.size()) return nullptr;
    const CachedState& cached = leafStateCache_[index];
    return cached.Parser == parser && cached.Type == type ? cached.State : nullptr;
  }
  /// Remembers the state object of a parser for the current document (see `CachedLeafState`).
  void CacheLeafState(std::size_t index, const InlineParser* parser, Syntax::DataKey type,
                      void* state);

  // --- What the parsers read ----------------------------------------------------------------

  /// The leaf block being processed.
  Syntax::LeafBlock* Block() const noexcept { return block_; }
  /// The inline of the last successful match; after the attach step the last inline appended
  /// (or null). Parsers read it for their left neighbour.
  Syntax::Inlines::Inline* Inline() const noexcept { return inline_; }
  /// The root container inline of the current leaf.
  Syntax::Inlines::ContainerInline* Root() const noexcept { return root_; }
  /// False while the current leaf's tree provably holds no delimiter: no match attached a
  /// container inline to it and no parser changed it itself.
  bool MayHoldDelimiters() const noexcept { return mayHoldDelimiters_; }
  InlineParserList* Parsers() const noexcept { return parsers_; }
  Syntax::MarkdownDocument* Document() const noexcept { return document_; }
  MarkdownParserContext* Context() const noexcept { return context_; }
  /// Line number of the first line of the current leaf.
  int LineIndex() const noexcept { return lineIndex_; }
  /// When false, every position the processor computes is 0.
  bool PreciseSourceLocation() const noexcept { return preciseSourceLocation_; }
  /// The pipeline's trivia switch.
  bool TrackTrivia() const noexcept { return trackTrivia_; }
  /// Set from the pipeline; the inline phase writes nothing to it.
  Helpers::TextWriter* DebugLog() const noexcept { return debugLog_; }
  void SetDebugLog(Helpers::TextWriter* log) noexcept { debugLog_ = log; }

  /// The current leaf's text before the start of `slice`, a slice of it. A one-line leaf's text
  /// is a view of its source line, whose container markers ("> ") stand before it in `Text`:
  /// they are not the leaf's, so a parser that looks behind a position asks here.
  std::string_view TextBefore(const Helpers::StringSlice& slice) const noexcept {
    if (slice.Start <= leafTextStart_) return {};
    return slice.Text.substr(static_cast<std::size_t>(leafTextStart_),
                             static_cast<std::size_t>(slice.Start - leafTextStart_));
  }

  // --- What the parsers change -----------------------------------------------------------------

  /// Hands a match's result to the attach step (the node it appends to the open container), or
  /// null when the match made nothing to attach; it is then what `Inline()` reads.
  void Emit(Syntax::Inlines::Inline* node) noexcept { inline_ = node; }
  /// Makes `block` stand in for the current leaf once it is done (the parser driver puts it in
  /// the leaf's place).
  void ReplaceLeafWith(Syntax::Block* block) noexcept { leafReplacement_ = block; }
  /// Makes `block` stand right after the current leaf (or its stand-in) once it is done, the
  /// leaf staying (the parser driver inserts such blocks a container's worth at once).
  void InsertAfterLeaf(Syntax::Block* block) noexcept { blockAfterLeaf_ = block; }
  /// Adds `hook` to what the processor's own literal parser runs after each literal it makes,
  /// after the hooks added before.
  void AddLiteralPostMatch(Inlines::LiteralInlineParser::PostMatchDelegate hook);
  /// The processor's own fallback parser.
  const Inlines::LiteralInlineParser& LiteralParser() const noexcept { return literalParser_; }

  // --- What the parser driver takes ------------------------------------------------------------

  /// The block `ReplaceLeafWith` named for the current leaf, or null.
  Syntax::Block* LeafReplacement() const noexcept { return leafReplacement_; }
  /// The block `InsertAfterLeaf` named for the current leaf, or null.
  Syntax::Block* BlockAfterLeaf() const noexcept { return blockAfterLeaf_; }
  /// The container block an inline parser replaced and its replacement (see
  /// `ReplaceParentContainer`); both null when none is waiting.
  struct ContainerReplacement {
    Syntax::ContainerBlock* Replaced = nullptr;
    Syntax::ContainerBlock* Replacement = nullptr;
  };
  /// Whether `ReplaceParentContainer` registered a replacement the driver has not taken.
  bool HasContainerReplacement() const noexcept { return containerToReplace_ != nullptr; }
  /// Takes the registered replacement, clearing it.
  ContainerReplacement TakeContainerReplacement() noexcept {
    ContainerReplacement taken{containerToReplace_, replacementContainer_};
    containerToReplace_ = nullptr;
    replacementContainer_ = nullptr;
    return taken;
  }

 private:
  // The per-leaf slots of the parsers' states: `GetLeafState` and its siblings are their only
  // way in.
  template <class TState>
  friend TState& Inlines::GetLeafState(InlineProcessor& processor, const InlineParser& parser);
  template <class TState>
  friend TState* Inlines::FindLeafState(InlineProcessor& processor,
                                        const InlineParser& parser) noexcept;
  friend void Inlines::ForgetLeafState(InlineProcessor& processor,
                                       const InlineParser& parser) noexcept;

  Syntax::LeafBlock* block_ = nullptr;
  Syntax::Inlines::Inline* inline_ = nullptr;
  Syntax::Inlines::ContainerInline* root_ = nullptr;
  InlineParserList* parsers_ = nullptr;
  Syntax::MarkdownDocument* document_ = nullptr;
  MarkdownParserContext* context_ = nullptr;
  // One slot per parser of the list (by `Index`), cleared when each leaf begins.
  std::vector<std::any> parserStates_;
  // The slots filled since then: most leaves fill none or few of them.
  std::vector<std::size_t> usedParserStates_;
  int lineIndex_ = 0;
  bool preciseSourceLocation_ = false;
  bool trackTrivia_ = false;
  Syntax::Block* leafReplacement_ = nullptr;
  Syntax::Block* blockAfterLeaf_ = nullptr;
  Helpers::TextWriter* debugLog_ = nullptr;
  Inlines::LiteralInlineParser literalParser_;
  Syntax::ContainerBlock* containerToReplace_ = nullptr;
  Syntax::ContainerBlock* replacementContainer_ = nullptr;

  int FindSourcePosition(int sliceOffset, int& lineIndex, int& column);
  // The position of `sliceOffset` on line `lineIndex` of the leaf (one that ends at or after
  // it), which becomes the cached line; `lineIndex` leaves as the absolute line.
  int PositionOnLine(int sliceOffset, int& lineIndex, int& column) {
    const Helpers::StringLineGroup::LineOffset& line =
        lineOffsets_[static_cast<std::size_t>(lineIndex)];
    previousSliceOffset_ = line.Start;
    previousLineIndexForSliceOffset_ = lineIndex;
    column = sliceOffset - line.Start + line.Column;
    lineIndex += lineIndex_;
    return sliceOffset - line.Start + line.LinePosition + line.Offset;
  }
  void AttachInline();
  [[gnu::noinline]] void AttachAfterTreeChange();
  void AppendTriviaLineEnd(int joinedEnd);

  // The steps of ProcessInlineLeaf, in order.
  // Resets the per-leaf state, gives the leaf its root and returns its joined text (its lines
  // are released).
  Helpers::StringSlice BeginLeaf(Syntax::LeafBlock* leafBlock);
  // The match loop: one match at each position of the text, attached as it is made.
  void MatchInlines(Helpers::StringSlice slice);
  // One match at the start of `slice`: the parsers of its character, then the global ones, then
  // the literal parser; `slice` is left where the match ended.
  void MatchAt(Helpers::StringSlice& slice,
               const Helpers::CharacterMap<InlineParserList::ParserSpan>& parsersByChar,
               InlineParserList::ParserSpan globalParsers);
  void RunPostInlineProcessors();
  // Turns what is left of unmatched brackets and runs into text.
  void FlattenUnresolvedDelimiters();
  // Lends the leaf's spent delimiters to the next leaf and ends the spans at the last inline.
  void EndLeaf(Syntax::LeafBlock* leafBlock);
  [[noreturn]] void ThrowNoProgress() const;

  // FindLastContainer without the walk from the root at every attach (which would make runs of
  // unresolved delimiters quadratic): the open containers from the root down to the deepest,
  // as found last time, and how many of them count toward the depth limit.
  void RebuildOpenContainers();
  // FindLastContainer's body, inlined into it and into every attach (a public `X` with an
  // always-inline body calls it `XBody`).
  Syntax::Inlines::ContainerInline* FindLastContainerBody();
  // FindLastContainer's answer when the path needs no change since the last call, else null.
  Syntax::Inlines::ContainerInline* UnchangedLastContainer() const noexcept;
  // FindLastContainer after the path changed: drops what left the tree, then descends.
  Syntax::Inlines::ContainerInline* FindChangedLastContainer();
  void SyncOpenContainers(Syntax::Inlines::Inline* placed);
  Syntax::Inlines::ContainerInline* DescendOpenContainers();
  std::vector<Syntax::Inlines::ContainerInline*> openContainers_;
  int openContainerDepth_ = 0;
  // Whether the leaf may hold a delimiter when its post-inline processors are done.
  bool mayHoldDelimiters_ = false;

  // The memory of the delimiters of earlier leaves, one list per delimiter type, and the
  // delimiters made for the current leaf (each knows its list). A list is chained through the
  // memory it holds: its first bytes point to the next one, so lending costs nothing more.
  struct RecycledDelimiters {
    void* Head = nullptr;
  };
  // The free list of a delimiter type: one index per type for the whole program, handed out
  // at the type's first delimiter. The types from this index on share one list that lends
  // nothing (a node keeps its list in a byte).
  static constexpr std::uint32_t UnrecycledList = 255;
  static std::uint32_t NewDelimiterListIndex() noexcept;
  template <class T>
  static std::uint32_t DelimiterListIndex() noexcept {
    static const std::uint32_t index = NewDelimiterListIndex();
    return index;
  }
  void RecycleLeafDelimiters();
  // False when the leaf's tree provably holds no delimiter: every delimiter constructed while
  // the leaf was parsed came from NewDelimiter, and none of them is linked to a parent.
  bool MayKeepDelimiters() const noexcept;
  void ForgetRecycledDelimiters();
  std::vector<RecycledDelimiters> delimiterFreeLists_;
  std::vector<Syntax::Inlines::DelimiterInline*> leafDelimiters_;
  // The thread's delimiter count (DelimiterInline::ConstructedOnThisThread) when the leaf began.
  std::uint64_t delimitersConstructedBefore_ = 0;

  struct CachedState {
    const InlineParser* Parser = nullptr;
    Syntax::DataKey Type = nullptr;
    void* State = nullptr;
  };
  std::vector<CachedState> leafStateCache_;

  std::vector<Helpers::StringLineGroup::LineOffset> lineOffsets_;
  bool keepsTreeToEnd_ = false;
  bool defersOutput_ = false;
  bool keepsLeafLines_ = false;
  std::vector<KeptBlock> keptBlocks_;
  Helpers::Arena* nodeArena_ = nullptr;  // the document's unless UseNodeArena named another
  int previousSliceOffset_ = 0;
  int previousLineIndexForSliceOffset_ = 0;
  // Where the current leaf's text begins in its joined slice's `Text`.
  int leafTextStart_ = 0;
};

}  // namespace Zarodor::Parsers
