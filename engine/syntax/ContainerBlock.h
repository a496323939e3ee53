#pragma once

#include <functional>
#include <iterator>
#include <span>

#include "engine/syntax/Block.h"

namespace Zarodor::Helpers {
class Arena;
}  // namespace Zarodor::Helpers

namespace Zarodor::Syntax {

/// A block holding an ordered list of child blocks.
///
/// The list is walked by index: `Count()` is read afresh at every step (also by the range-for
/// iterator), so children added while a walk runs are visited, as the block phase and the
/// extensions expect. Children are not owned: the document owns every block.
///
/// A container keeps its first child in place: most list items and quotes hold one block, and
/// they then cost no array. A second child moves the list to an array, grown by doubling; the
/// array of a container placed in an arena comes from that arena (the outgrown one recycled
/// there), so such a container owns nothing; one made elsewhere keeps its array on the heap and
/// frees it when destroyed.
class ContainerBlock : public Block {
 public:
  /// The stored kind of this class's nodes (see `NodeType`).
  static constexpr Syntax::NodeType ClassNodeType = Syntax::NodeType::ContainerBlock;

  /// Iterator of a range-for over the children. It compares against the live `Count()`.
  class Enumerator {
   public:
    using value_type = Block*;
    using difference_type = std::ptrdiff_t;

    Enumerator() = default;
    Enumerator(const ContainerBlock* container, int index) noexcept
        : container_(container), index_(index) {}

    Block* operator*() const noexcept { return container_->slots_[index_]; }
    Enumerator& operator++() noexcept {
      ++index_;
      return *this;
    }
    Enumerator operator++(int) noexcept {
      Enumerator copy = *this;
      ++index_;
      return copy;
    }
    /// The end test of a range-for: past the current last child.
    friend bool operator==(const Enumerator& it, std::default_sentinel_t) noexcept {
      return it.index_ >= it.container_->Count();
    }

   private:
    const ContainerBlock* container_ = nullptr;
    int index_ = 0;
  };

  ~ContainerBlock() override;

  /// Number of children.
  int Count() const noexcept { return count_; }
  /// Always false.
  bool IsReadOnly() const noexcept { return false; }

  /// The child at `index`; IndexOutOfRangeException outside 0..Count-1.
  Block* operator[](int index) const;

  /// Replaces the child at `index` (IndexOutOfRangeException outside 0..Count-1). A null item
  /// raises ArgumentNullException "item", an item that already has a parent the "block.Parent"
  /// ArgumentException (so storing a child again at its own index fails). No span is updated.
  void Set(int index, Block* item);

  /// Appends `item`, sets its parent and raises the span ends of this container and its
  /// ancestors to the item's span end. Null gives ArgumentNullException "item"; an item that
  /// already has a parent gives ArgumentException.
  void Add(Block* item);

  /// Inserts `item` before the child at `index` (index == Count appends). The checks of `Add`,
  /// then ArgumentOutOfRangeException "index" when index > Count. No span update.
  void Insert(int index, Block* item);

  /// Removes the child at `index` and clears its parent; ArgumentOutOfRangeException "index"
  /// unless 0 <= index < Count.
  void RemoveAt(int index);

  /// Removes `item` when it is a child; false when it is not.
  bool Remove(Block* item);

  /// Index of the child identical to `item`, or -1. Null gives ArgumentNullException "item".
  int IndexOf(const Block* item) const;
  bool Contains(const Block* item) const { return IndexOf(item) >= 0; }

  /// Removes every child, clearing their parents.
  void Clear() noexcept;

  /// Copies the children in order into `array` from `arrayIndex` on.
  void CopyTo(std::span<Block*> array, int arrayIndex) const;

  /// Sorts the children in place with a comparison returning <0, 0 or >0 (not necessarily
  /// stable). An empty function gives ArgumentNullException "comparison".
  void Sort(const std::function<int(Block*, Block*)>& comparison);

  /// The last child, or null.
  Block* LastChild() const noexcept { return count_ == 0 ? nullptr : slots_[count_ - 1]; }

  /// The children in order (a view that is invalidated when the list changes).
  std::span<Block* const> Children() const noexcept {
    return std::span<Block* const>(slots_, static_cast<std::size_t>(count_));
  }

  Enumerator begin() const noexcept { return Enumerator(this, 0); }
  std::default_sentinel_t end() const noexcept { return std::default_sentinel; }

 protected:
  /// Sets the container-block kind bits.
  explicit ContainerBlock(Parsers::BlockParser* parser);

 private:
  void CheckItem(Block* item) const;
  void GrowIfFull();
  void Grow();

  // `first_` while the capacity is 1, else the array (of 4, 8, 16, ... slots). Arrays come from
  // the arena the container was placed in (`PlacementArena`), else from the heap, owned by the
  // container. A pointer to the slots rather than a choice at each read: the last child is asked
  // for every parser tried on every line.
  Block** slots_ = &first_;
  Block* first_ = nullptr;
  int count_ = 0;
  int capacity_ = 1;
};

}  // namespace Zarodor::Syntax
