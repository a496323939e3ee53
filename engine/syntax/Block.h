#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/helpers/NewLine.h"
#include "engine/helpers/StringSlice.h"
#include "engine/syntax/Event.h"
#include "engine/syntax/MarkdownObject.h"
#include "engine/syntax/NodeType.h"

namespace Zarodor::Parsers {
class BlockParser;
class InlineProcessor;
}  // namespace Zarodor::Parsers

namespace Zarodor::Syntax {

namespace Inlines {
class Inline;
}  // namespace Inlines

class ContainerBlock;

/// Handler of the inline-phase events of a block: (inline processor, inline). The parser driver
/// raises them with a null inline.
using ProcessInlineDelegate = std::function<void(Parsers::InlineProcessor&, Inlines::Inline*)>;

/// The two inline-phase events of a block, made together at the first subscription to either.
using ProcessInlineEvents = LazyEventSet<2, Parsers::InlineProcessor&, Inlines::Inline*>;
/// The handle type of `ProcessInlinesBegin` and `ProcessInlinesEnd`.
using ProcessInlineEvent = ProcessInlineEvents::Handle;

/// Base of every block of the document tree.
///
/// Blocks are created through their document (`document.New<ParagraphBlock>(parser)`, or a
/// processor's `New`), which owns them until it is destroyed; tree links are plain pointers, so a
/// block removed from the tree stays valid for the document's life. Blocks are abstract in use:
/// the constructors are for the concrete classes.
class Block : public MarkdownObject {
 public:
  /// The trivia record of every block (only filled when the pipeline tracks trivia).
  struct BlockTriviaProperties {
    /// The class-specific trivia record (`GetOrSetDerivedTrivia`), owned here.
    std::any DerivedTrivia;
    /// Blank or consumed lines before the block; null when none.
    std::unique_ptr<std::vector<Helpers::StringSlice>> LinesBefore;
    /// Blank lines after the block; null when none.
    std::unique_ptr<std::vector<Helpers::StringSlice>> LinesAfter;
    /// White space before the block's content on its first line.
    Helpers::StringSlice TriviaBefore;
    /// White space after its content.
    Helpers::StringSlice TriviaAfter;
  };

  ~Block() override;

  /// The container holding this block (null for the document and for a detached block). Set by
  /// the `ContainerBlock` operations only.
  ContainerBlock* Parent() const noexcept { return parent_; }

  /// The parser that opened the block (null for the document, reference definitions and their
  /// group).
  Parsers::BlockParser* Parser = nullptr;

  /// Raised before the block's inlines are processed.
  ProcessInlineEvent ProcessInlinesBegin() const noexcept { return inlineEvents_.At(0); }
  /// Raised after the block's inlines are processed.
  ProcessInlineEvent ProcessInlinesEnd() const noexcept { return inlineEvents_.At(1); }

 private:
  friend class ContainerBlock;

  // Both events in one word: nearly every block has no handler on either.
  mutable ProcessInlineEvents inlineEvents_;
  // Before the flags, so that they and the stored kind pack into the block's last word.
  ContainerBlock* parent_ = nullptr;

 public:
  /// The stored kind of this class's nodes (see `NodeType`).
  static constexpr Syntax::NodeType ClassNodeType = Syntax::NodeType::Block;

  /// Set by every leaf constructor.
  bool IsLeafBlock() const noexcept { return isLeafBlock_; }
  /// A `ParagraphBlock` or a class built on it: the stored kind says so.
  bool IsParagraphBlock() const noexcept { return nodeType_ == Syntax::NodeType::ParagraphBlock; }

  /// True from construction; cleared when the block processor closes the block.
  bool IsOpen = true;
  /// False for fenced code blocks.
  bool IsBreakable = true;
  /// The parser driver removes the block from its parent once its inlines are processed.
  bool RemoveAfterProcessInlines = false;
  /// The inline phase parses this leaf's lines.
  bool ProcessInlines = false;
  /// Line-ending kind of the last line appended.
  Helpers::NewLine NewLine = Helpers::NewLine::None;

  /// The core class this block is made from (see `NodeType`).
  Syntax::NodeType GetNodeType() const noexcept { return nodeType_; }

  /// Raises `Span.End` to `spanEnd` on this block and every ancestor (never lowers one), then
  /// raises the depth-limit error when more than 10240 blocks were on that path.
  void UpdateSpanEnd(int spanEnd);

  /// The outermost container ancestor below the document (the block itself when its parent is
  /// the document or absent).
  Block* FindRootMostContainerParent();

  /// Tells the data store and the events where the block lives (a subclass's own
  /// `PlacedInArena` calls this first).
  void PlacedInArena(Helpers::Arena& arena) noexcept {
    MarkdownObject::PlacedInArena(arena);
    inlineEvents_.PlacedInArena(arena);
  }

  /// The trivia record, or null when the block has none.
  BlockTriviaProperties* TryGetBlockTrivia() const noexcept {
    return TryGetTrivia<BlockTriviaProperties>();
  }
  /// The trivia record, created on first request.
  BlockTriviaProperties& GetOrSetBlockTrivia() { return GetOrSetTrivia<BlockTriviaProperties>(); }

  /// The class-specific trivia record when there is one and it is a T, else null.
  template <class T>
  T* TryGetDerivedTrivia() const {
    BlockTriviaProperties* trivia = TryGetBlockTrivia();
    return trivia == nullptr ? nullptr : std::any_cast<T>(&trivia->DerivedTrivia);
  }

  /// The class-specific trivia record, created as a T when absent. A record of another type
  /// there raises std::bad_cast.
  template <class T>
  T& GetOrSetDerivedTrivia() {
    BlockTriviaProperties& trivia = GetOrSetBlockTrivia();
    if (!trivia.DerivedTrivia.has_value()) trivia.DerivedTrivia.emplace<T>();
    T* record = std::any_cast<T>(&trivia.DerivedTrivia);
    if (record == nullptr) throw std::bad_cast();
    return *record;
  }

  /// White space before the content; empty without a trivia record.
  Helpers::StringSlice TriviaBefore() const noexcept {
    const BlockTriviaProperties* trivia = TryGetBlockTrivia();
    return trivia == nullptr ? Helpers::StringSlice::Empty : trivia->TriviaBefore;
  }
  /// White space after the content; empty without a trivia record.
  Helpers::StringSlice TriviaAfter() const noexcept {
    const BlockTriviaProperties* trivia = TryGetBlockTrivia();
    return trivia == nullptr ? Helpers::StringSlice::Empty : trivia->TriviaAfter;
  }
  /// Sets the white space after the content, creating the trivia record.
  void SetTriviaAfter(const Helpers::StringSlice& value) {
    GetOrSetBlockTrivia().TriviaAfter = value;
  }

 protected:
  /// Stores the parser; the node kind is 00 (a block that is not a container).
  explicit Block(Parsers::BlockParser* parser) noexcept : Block(parser, KindBlock) {}
  /// For `ContainerBlock`: the kind bits are fixed here once.
  Block(Parsers::BlockParser* parser, std::uint32_t kindBits) noexcept
      : MarkdownObject(kindBits), Parser(parser) {}

  /// For the constructors of the core classes only (see `NodeType`).
  void SetNodeType(Syntax::NodeType type) noexcept { nodeType_ = type; }

  bool isLeafBlock_ = false;

 private:
  Syntax::NodeType nodeType_ = Syntax::NodeType::Block;
};

}  // namespace Zarodor::Syntax
