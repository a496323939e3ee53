#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/helpers/Arena.h"
#include "engine/syntax/ContainerBlock.h"

namespace Zarodor::Syntax {

/// The root of a parsed document, and the owner of everything in its tree.
///
/// Every node (blocks, inlines, attribute sets, attached data) and every string made during the
/// parse lives in the document's arena and goes when the document is destroyed, in one flat pass
/// that never recurses, whatever the depth of the tree. Create nodes with `New`:
/// `document.New<ParagraphBlock>(parser)`. The document also keeps the source text alive
/// (`SetSourceText`), so slices of the source stay valid as long as the tree.
///
/// A document is neither copyable nor movable: its children point to it as their parent.
class MarkdownDocument : public ContainerBlock {
 public:
  /// The stored kind of this class's nodes (see `NodeType`).
  static constexpr Syntax::NodeType ClassNodeType = Syntax::NodeType::MarkdownDocument;

  /// Created open, without parser, with an empty child list.
  MarkdownDocument();
  ~MarkdownDocument() override;

  /// Constructs a node (or any object) owned by this document.
  template <class T, class... A>
  T* New(A&&... args) {
    return arena_.New<T>(std::forward<A>(args)...);
  }

  /// Constructs a block owned by the document in the arena its blocks come from now: the
  /// document's own, unless the parse gave each stretch of top-level blocks an arena of its own
  /// (`StartBlockArenas`). What the block takes later (its lines, its children's array, its
  /// events) comes from there too.
  template <class T, class... A>
  T* NewBlock(A&&... args) {
    if (Count() != blockArenas_.SeenChildren()) [[unlikely]] {
      blockArenas_.AtChildren(Count());
    }
    return blockArenas_.Current().New<T>(std::forward<A>(args)...);
  }

  /// From now on, the blocks of each stretch of top-level blocks (a few dozen kilobytes of them)
  /// come from an arena of its own, which serves the children made while it was current and the
  /// two before (the one open, or the one before the definitions' group): so the memory of the
  /// top-level blocks written is given back with `ReleaseBlockArenasBefore`, while a block that
  /// waits keeps only the few arenas it holds part of (`PinBlockArenas`).
  void StartBlockArenas() { blockArenas_.Start(Count()); }
  /// Keeps the arenas that hold part of the child at `child` until `UnpinBlockArenas(child)`.
  void PinBlockArenas(int child) { blockArenas_.Pin(child); }
  void UnpinBlockArenas(int child) noexcept { blockArenas_.Unpin(child); }
  /// Destroys the arenas that hold nothing of the children from `child` on, but those pinned
  /// and the current one. No tree may reach their blocks any more (the document's children may
  /// still point there, but are read no more).
  void ReleaseBlockArenasBefore(int child) noexcept { blockArenas_.ReleaseBefore(child); }

  /// Copies `text` into the document (followed by a '\0').
  std::string_view CopyString(std::string_view text) { return arena_.CopyString(text); }

  /// The document's allocator, for strings built in place.
  Helpers::Arena& GetArena() noexcept { return arena_; }

  /// Takes ownership of the source text and returns a view of it that lives as long as the
  /// document. Replaces an earlier source; views of that one then dangle.
  std::string_view SetSourceText(std::string text) {
    ownedSource_ = std::move(text);
    sourceText_ = ownedSource_;
    return sourceText_;
  }
  /// Views `text` as the source without copying it: the caller keeps it alive (and unchanged)
  /// as long as the document. Replaces an earlier source like `SetSourceText`.
  std::string_view BorrowSourceText(std::string_view text) {
    ownedSource_ = std::string();
    sourceText_ = text;
    return sourceText_;
  }
  /// The source text given to `SetSourceText` or `BorrowSourceText` (empty before).
  std::string_view SourceText() const noexcept { return sourceText_; }

  /// Number of lines read by the block phase.
  int LineCount = 0;

  /// Source offsets of the line starts; present only when precise source locations are on.
  std::optional<std::vector<std::int32_t>> LineStartIndexes;

  /// Tells whether a definition of a label may still be read further down the source.
  class LaterDefinitions {
   public:
    virtual ~LaterDefinitions() = default;
    /// False only when no definition of `label` can follow.
    virtual bool MayDefine(std::string_view label) const = 0;
  };

  /// How many link reference definition lookups have found nothing so far that a definition
  /// further down may still answer: a leaf parsed before the block phase is done compares it
  /// around its parse.
  std::uint64_t MissedDefinitionLookups() const noexcept { return missedDefinitionLookups_; }
  /// Counts a lookup of `label` that found no definition, unless the watch set with
  /// `WatchLaterDefinitions` knows that none can follow.
  void NoteMissedDefinitionLookup(std::string_view label) const {
    if (laterDefinitions_ == nullptr || laterDefinitions_->MayDefine(label)) {
      ++missedDefinitionLookups_;
    }
  }
  /// Sets the watch `NoteMissedDefinitionLookup` asks (null: none), which must outlive its use.
  void WatchLaterDefinitions(const LaterDefinitions* later) noexcept { laterDefinitions_ = later; }

 private:
  // The arena goes first (members are destroyed in reverse order): node destructors never
  // read the source or their links.
  std::string ownedSource_;
  std::string_view sourceText_;
  Helpers::Arena arena_;

  // The arenas of `StartBlockArenas`, one per stretch of top-level blocks, each known by the
  // numbers of children the document had while it was current; before that, the document's own
  // arena.
  class BlockArenas {
   public:
    explicit BlockArenas(Helpers::Arena& own) noexcept : current_(&own) {}
    // The number of children the document had when the last block was made.
    int SeenChildren() const noexcept { return seenChildren_; }
    Helpers::Arena& Current() const noexcept { return *current_; }
    void Start(int children) {
      spareArenas_.reserve(SpareArenas);
      seenChildren_ = children;
      roomLeft_ = ChunkBytes / 4;
      Next(children);
    }
    // The document has `children` children now, another number than when the last block was
    // made (a child was added, or one was removed): a full arena gives way to a new one.
    void AtChildren(int children) {
      if (children < seenChildren_) [[unlikely]]
        SawFewer(children);
      seenChildren_ = children;
      if (current_->Room() < roomLeft_) [[unlikely]]
        Next(children);
    }
    void Pin(int child) { pinned_.insert(child); }
    void Unpin(int child) noexcept;
    void ReleaseBefore(int child) noexcept;

   private:
    // The memory of a stretch of top-level blocks comes in blocks of `ChunkBytes`, from
    // `spareBlocks_` (no lock, and memory the last stretches used). A new stretch begins at the
    // first top-level block once its arena has less than a quarter of its block left: a few
    // dozen small blocks, so that a block that waits keeps little besides itself, and the
    // switch costs nothing next to the blocks.
    static constexpr std::size_t ChunkBytes = 16 * 1024;
    // Emptied arenas kept for the next stretches.
    static constexpr std::size_t SpareArenas = 8;

    void Next(int children);
    // A child was removed: the current arena may serve children before those it began with.
    void SawFewer(int children) noexcept;
    struct Record {
      std::unique_ptr<Helpers::Arena> Arena;  // null once released
      int First;                              // the first child it serves
      int Last;                               // the last one, once it is no longer current
    };
    // The first record that may serve the child at `child`.
    std::size_t FirstServing(int child) const noexcept;
    // Whether a child that `record` serves is pinned.
    bool Pinned(const Record& record) const noexcept;
    void Release(Record& record) noexcept;

    std::size_t examined_ = 0;  // records before this one were released or pinned
    std::size_t released_ = 0;  // released records not dropped yet
    std::set<int> pinned_;
    // Declared before the arenas that give their blocks back to it.
    Helpers::ArenaSpareBlocks spareBlocks_{ChunkBytes};
    std::vector<Record> records_;  // in order; released ones are dropped now and then
    std::vector<std::unique_ptr<Helpers::Arena>> spareArenas_;  // emptied, for the next stretches
    Helpers::Arena* current_;
    int seenChildren_ = 0;
    // The fewest and most children the document had while the current arena made blocks, once
    // a child was removed.
    int fewest_ = 0;
    int most_ = 0;
    // An arena with less room than this left in its block gives way (none before `Start`).
    std::size_t roomLeft_ = 0;
  };
  BlockArenas blockArenas_{arena_};
  mutable std::uint64_t missedDefinitionLookups_ = 0;
  const LaterDefinitions* laterDefinitions_ = nullptr;
};

}  // namespace Zarodor::Syntax
