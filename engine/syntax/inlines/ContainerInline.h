#pragma once

#include <cstdint>
#include <iterator>
#include <type_traits>
#include <vector>

#include "engine/helpers/Arena.h"
#include "engine/helpers/SizeIs.h"
#include "engine/syntax/TypeTest.h"
#include "engine/syntax/inlines/Inline.h"

namespace Zarodor::Syntax {
class LeafBlock;
}  // namespace Zarodor::Syntax

namespace Zarodor::Syntax::Inlines {

class EmphasisDelimiterInline;
class EmphasisInline;
class LinkDelimiterInline;
class LinkInline;

/// A lazy pre-order walk over the inlines below a container inline, keeping those that are a T
/// (`ContainerInline::FindDescendants`). The container itself is not part of it. Each `begin()`
/// starts a fresh walk with its own explicit stack, so deep trees never recurse and several
/// threads may walk one range at once. The tree must not change during a walk, except that
/// children added to an inline before the walk moves past it are visited.
template <class T>
class InlineDescendants {
 public:
  class Iterator {
   public:
    using value_type = T*;
    using difference_type = std::ptrdiff_t;

    Iterator() = default;
    explicit Iterator(const ContainerInline* root);

    T* operator*() const noexcept { return current_; }
    Iterator& operator++() {
      Advance();
      return *this;
    }
    void operator++(int) { Advance(); }
    friend bool operator==(const Iterator& it, std::default_sentinel_t) noexcept {
      return it.current_ == nullptr;
    }

   private:
    void PushChildren(const ContainerInline* container);
    void Advance();

    std::vector<Inline*> stack_;
    Inline* expand_ = nullptr;  // reported last; its children are pushed on the next step
    T* current_ = nullptr;
  };

  InlineDescendants() = default;
  explicit InlineDescendants(const ContainerInline* root) noexcept : root_(root) {}

  Iterator begin() const { return root_ == nullptr ? Iterator() : Iterator(root_); }
  std::default_sentinel_t end() const noexcept { return std::default_sentinel; }
  bool empty() const { return begin() == end(); }

 private:
  const ContainerInline* root_ = nullptr;
};

/// An inline holding a doubly linked list of child inlines. The root of every leaf block's inline
/// tree is a plain `ContainerInline` that knows its leaf (`ParentBlock`).
class ContainerInline : public Inline {
 public:
  /// The stored kind of this class's nodes (see `NodeType`).
  static constexpr Syntax::NodeType ClassNodeType = Syntax::NodeType::ContainerInline;

  /// Iterator of a range-for over the children: it moves to the current child's next sibling.
  class Enumerator {
   public:
    using value_type = Inline*;
    using difference_type = std::ptrdiff_t;

    Enumerator() = default;
    explicit Enumerator(Inline* first) noexcept : current_(first) {}

    Inline* operator*() const noexcept { return current_; }
    Enumerator& operator++() noexcept {
      current_ = current_->NextSibling();
      return *this;
    }
    Enumerator operator++(int) noexcept {
      Enumerator copy = *this;
      current_ = current_->NextSibling();
      return copy;
    }
    friend bool operator==(const Enumerator& it, std::default_sentinel_t) noexcept {
      return it.current_ == nullptr;
    }

   private:
    Inline* current_ = nullptr;
  };

  ContainerInline() noexcept : Inline(KindContainerInline) { SetNodeType(ClassNodeType); }
  ~ContainerInline() override;

  /// The leaf block whose inline root this is; null for every other container.
  Syntax::LeafBlock* ParentBlock() const noexcept {
    if (parentBlockHigh_ == kParentBlockHighInStore) [[unlikely]] {
      return FindParentBlockInStore();
    }
    return reinterpret_cast<Syntax::LeafBlock*>(static_cast<std::uintptr_t>(ParentBlockBits()));
  }
  Inline* FirstChild() const noexcept { return firstChild_; }
  Inline* LastChild() const noexcept { return lastChild_; }

  /// Appends `child` as the last child and returns this container. Null gives
  /// ArgumentNullException "child"; a child that has a parent gives ArgumentException
  /// "Inline has already a parent" for "child".
  virtual ContainerInline& AppendChild(Inline* child);

  void OnChildRemove(Inline* child) override;
  void OnChildInsert(Inline* child) override;

  /// The effect of `AppendChild`, with the links set in place when this container is exactly a
  /// core class (whose `AppendChild` and hooks are this class's); any other case calls
  /// `AppendChild`.
  void AppendChildInPlace(Inline* child) {
    if (child != nullptr && child->parent_ == nullptr && HasCoreChildHooks()) {
      Inline* last = lastChild_;
      if (last == nullptr && firstChild_ == nullptr) {
        child->previous_ = nullptr;
        child->next_ = nullptr;
        firstChild_ = child;
        lastChild_ = child;
        child->parent_ = this;
        return;
      }
      if (last != nullptr && last->next_ == nullptr && last->parent_ == this) {
        child->previous_ = last;
        child->next_ = nullptr;
        last->next_ = child;
        lastChild_ = child;
        child->parent_ = this;
        return;
      }
    }
    AppendChild(child);
  }

  /// Moves every child, in order, to follow `parent` as its siblings. Null gives
  /// ArgumentNullException "parent".
  void MoveChildrenAfter(Inline* parent);

  /// Moves every child, in order, to the end of `target`'s children (through `target`'s
  /// `AppendChild`) and returns the last one moved, or null when there was none. Null gives
  /// ArgumentNullException "target".
  Inline* MoveChildrenInto(ContainerInline* target);

  /// The tree step of a pairing that uses up two delimiters, this container holding `closer` as
  /// its last child: `replacement` (free and empty) takes this container's place, holding its
  /// children before the closer, and the closer's children follow it; this container and the
  /// closer leave the tree, childless. The result is that of `EmbraceChildrenBy(replacement)`,
  /// `closer->MoveChildrenAfter(this)`, `closer->Remove()`, `MoveChildrenAfter(this)` and
  /// `Remove()` in turn, relinked at once. Returns false, changing nothing, unless every
  /// container involved is exactly a core class and the links are as described.
  bool TryReplaceByHoldingChildrenBefore(ContainerInline* closer, ContainerInline* replacement);

  /// Moves every child, in order, into `container` and makes `container` the only child. Null
  /// gives ArgumentNullException "container"; a container that already has a parent gives
  /// ArgumentException "Inline has already a parent" before anything is moved.
  void EmbraceChildrenBy(ContainerInline* container);

  /// Whether T is one of the core container classes, whose nodes need not look up their dynamic
  /// type to know that their child hooks are this class's.
  template <class T>
  static constexpr bool IsCoreClass =
      std::is_same_v<T, ContainerInline> || std::is_same_v<T, EmphasisInline> ||
      std::is_same_v<T, LinkInline> || std::is_same_v<T, EmphasisDelimiterInline> ||
      std::is_same_v<T, LinkDelimiterInline>;

  /// For a node just constructed as exactly a T (so its dynamic type is T): a core class records
  /// its child hooks at once; any other T is left to find them when first needed.
  template <class T>
  static void NoteConstructedAs(T* node) noexcept {
    if constexpr (IsCoreClass<T>)
      static_cast<ContainerInline*>(node)->childHooks_ = ChildHooks::Core;
  }

  Enumerator begin() const noexcept { return Enumerator(firstChild_); }
  std::default_sentinel_t end() const noexcept { return std::default_sentinel; }

  /// The inlines below this container that are a T, in document order (pre-order), lazily.
  template <class T>
  InlineDescendants<T> FindDescendants() const noexcept {
    return InlineDescendants<T>(this);
  }

  /// The inline after `node` (one below this container) in document order, its first child
  /// first, or null past the last: a walk through the tree's links that holds no stack, for
  /// passes over every inline of a leaf.
  Inline* NextDescendant(const Inline& node) const noexcept;

 private:
  friend class Inline;
  friend class Syntax::LeafBlock;

  // Whether the dynamic type is exactly one of the core container classes, none of which
  // overrides `AppendChild`, `OnChildInsert` or `OnChildRemove`: moving children between such
  // containers may then relink a whole chain at once, since the hooks do nothing but keep the
  // first and last links. A type in doubt (a family's subclass) answers false. Found once per
  // node (the constructors run before the dynamic type is known).
  bool HasCoreChildHooks() const noexcept {
    if (childHooks_ == ChildHooks::Unknown) [[unlikely]] {
      childHooks_ = FindChildHooks();
    }
    return childHooks_ == ChildHooks::Core;
  }
  enum class ChildHooks : std::uint8_t { Unknown, Core, Own };
  ChildHooks FindChildHooks() const noexcept;
  // `MoveChildrenAfter` returning the last child moved, or `anchor` when there was none.
  Inline* MoveChildrenAfterAnchor(Inline* anchor);
  // Sets `parent` as the parent of every child and returns the last child; the children stay
  // linked to each other and this container keeps its links.
  Inline* ReparentChildren(ContainerInline* parent) const noexcept;

  // For `LeafBlock::SetInline`: whether a leaf holds this root.
  bool HasParentBlock() const noexcept { return (parentBlockHigh_ | parentBlockLow_) != 0; }
  // For `LeafBlock::SetInline`: `root` (null, or one that no leaf holds) becomes the root of
  // `block` in place of `previous` (null, or `block`'s root).
  static void ReplaceRoot(ContainerInline* previous, ContainerInline* root,
                          Syntax::LeafBlock* block) {
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(block));
    if ((root != nullptr && (bits >> 32) >= kParentBlockHighInStore) ||
        (previous != nullptr && previous->parentBlockHigh_ == kParentBlockHighInStore))
        [[unlikely]] {
      return ReplaceRootThroughStore(previous, root, block);
    }
    if (previous != nullptr) previous->SetParentBlockBits(0);
    if (root != nullptr) root->SetParentBlockBits(bits);
  }
  // `ReplaceRoot` when either address is in the data store.
  static void ReplaceRootThroughStore(ContainerInline* previous, ContainerInline* root,
                                      Syntax::LeafBlock* block);
  void SetParentBlockBits(std::uint64_t bits) noexcept {
    parentBlockHigh_ = static_cast<std::uint16_t>(bits >> 32);
    parentBlockLow_ = static_cast<std::uint32_t>(bits);
  }
  // The leaf of a root whose address did not fit in place.
  Syntax::LeafBlock* FindParentBlockInStore() const noexcept;

  // Only roots know their leaf, so the leaf's address is kept in the padding at the end of
  // `Inline`, in the 48 bits that user-space addresses take. One with more bits (a tagged
  // pointer), or with all of its upper 16 bits set, goes to the data store, and the upper half
  // says so.
  static constexpr std::uint16_t kParentBlockHighInStore = 0xFFFF;
  std::uint64_t ParentBlockBits() const noexcept {
    return (std::uint64_t{parentBlockHigh_} << 32) | parentBlockLow_;
  }

  // Both fit in the padding at the end of `Inline`.
  mutable ChildHooks childHooks_ = ChildHooks::Unknown;
  std::uint16_t parentBlockHigh_ = 0;
  std::uint32_t parentBlockLow_ = 0;
  Inline* firstChild_ = nullptr;
  Inline* lastChild_ = nullptr;
};

template <class T>
T* Inline::FirstParentOfType() noexcept {
  for (Inline* inl = this; inl != nullptr; inl = inl->Parent()) {
    if (auto* found = Syntax::As<T>(inl)) return found;
  }
  return nullptr;
}

inline Inline* ContainerInline::NextDescendant(const Inline& node) const noexcept {
  if (node.IsContainerInline()) {
    if (Inline* child = static_cast<const ContainerInline&>(node).FirstChild()) return child;
  }
  // Most inlines have a next sibling: only a last child climbs, and is compared with this.
  const Inline* at = &node;
  Inline* next = at->NextSibling();
  while (next == nullptr) {
    at = at->Parent();
    if (at == this) return nullptr;
    next = at->NextSibling();
  }
  return next;
}

template <class T>
InlineDescendants<T>::Iterator::Iterator(const ContainerInline* root) {
  PushChildren(root);
  Advance();
}

template <class T>
void InlineDescendants<T>::Iterator::PushChildren(const ContainerInline* container) {
  for (Inline* child = container->LastChild(); child != nullptr; child = child->PreviousSibling()) {
    stack_.push_back(child);
  }
}

template <class T>
void InlineDescendants<T>::Iterator::Advance() {
  current_ = nullptr;
  for (;;) {
    if (expand_ != nullptr) {
      if (expand_->IsContainerInline()) PushChildren(static_cast<const ContainerInline*>(expand_));
      expand_ = nullptr;
    }
    if (stack_.empty()) return;
    Inline* inl = stack_.back();
    stack_.pop_back();
    expand_ = inl;
    if (auto* found = Syntax::As<T>(inl)) {
      current_ = found;
      return;
    }
  }
}

}  // namespace Zarodor::Syntax::Inlines

// Holds only views and tree links (its store, if any, is the arena's): the arena need not run
// its destructor.
template <>
inline constexpr bool
    Zarodor::Helpers::ArenaSkipsDestructor<Zarodor::Syntax::Inlines::ContainerInline> = true;
static_assert(Zarodor::Helpers::SizeIs<sizeof(Zarodor::Syntax::Inlines::ContainerInline), 80>());
