#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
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
  /// document's own, unless the parse gave the blocks of a stretch of lines an arena of their own
  /// (`StartBlockArena`). What the block takes later (its lines, its children's array, its
  /// events) comes from there too.
  template <class T, class... A>
  T* NewBlock(A&&... args) {
    return blockArena_->New<T>(std::forward<A>(args)...);
  }

  /// Makes the blocks from now on in an arena of their own; returns its number (from 0).
  std::size_t StartBlockArena() {
    blockArenas_.push_back(std::make_unique<Helpers::Arena>());
    blockArena_ = blockArenas_.back().get();
    return blockArenas_.size() - 1;
  }
  /// The arena the blocks come from now.
  const Helpers::Arena& BlockArena() const noexcept { return *blockArena_; }
  /// Destroys the block arena `number` with every block in it, which no tree may reach any more
  /// (the document's children may still point there, but are read no more). Not the current one.
  void ReleaseBlockArena(std::size_t number) noexcept { blockArenas_[number].reset(); }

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
  std::vector<std::unique_ptr<Helpers::Arena>> blockArenas_;
  Helpers::Arena* blockArena_ = &arena_;
  mutable std::uint64_t missedDefinitionLookups_ = 0;
  const LaterDefinitions* laterDefinitions_ = nullptr;
};

}  // namespace Zarodor::Syntax
