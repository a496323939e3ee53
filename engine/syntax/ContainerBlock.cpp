/*
 * Keeps a block's ordered child list and the children's parent links in step. Add, Insert and Set
 * pass the new item through CheckItem before touching the list, so a rejected item leaves it
 * unchanged. Add and Insert then call GrowIfFull, which may move the slots, so slot addresses are
 * computed after it. Removing or replacing a child clears its parent, which lets the block be
 * attached elsewhere. Of the mutators here, Add alone reports a span end.
 */
#include "engine/syntax/ContainerBlock.h"

#include <algorithm>

#include "engine/helpers/Arena.h"
#include "engine/helpers/ThrowHelper.h"

namespace Zarodor::Syntax {

using Helpers::ThrowHelper;

namespace {
constexpr std::string_view kAlreadyAttached =
    "Cannot add this block as it as already attached to another container (block.Parent != null)";
}  // namespace

ContainerBlock::ContainerBlock(Parsers::BlockParser* parser) : Block(parser, KindContainerBlock) {
  SetNodeType(ClassNodeType);
}

ContainerBlock::~ContainerBlock() {
  // At capacity 1, slots_ points at the member first_, which must not be passed to delete[].
  if (capacity_ > 1 && !IsPlacedInArena()) delete[] slots_;
}

void ContainerBlock::CheckItem(Block* item) const {
  if (item == nullptr) ThrowHelper::ArgumentNullException_item();
  if (item->parent_ != nullptr) ThrowHelper::ArgumentException(kAlreadyAttached);
}

void ContainerBlock::GrowIfFull() {
  if (count_ < capacity_) [[likely]]
    return;
  Grow();
}

// Out of line, so that the common Add, with room, saves no registers for it.
[[gnu::noinline]] void ContainerBlock::Grow() {
  // Capacities run 1 (in place), 4, 8, 16, ...: most containers hold a few children.
  const int capacity = capacity_ == 1 ? 4 : capacity_ * 2;
  const std::size_t bytes = sizeof(Block*) * static_cast<std::size_t>(capacity);
  Helpers::Arena* arena = PlacementArena();
  Block** grown = arena != nullptr ? static_cast<Block**>(arena->AllocateRecyclable(bytes))
                                   : new Block*[static_cast<std::size_t>(capacity)];
  // Copy before the old array is released; on the first growth the source is first_ itself.
  std::copy_n(slots_, count_, grown);
  if (capacity_ > 1) {
    if (arena != nullptr) {
      arena->Recycle(slots_, sizeof(Block*) * static_cast<std::size_t>(capacity_));
    } else {
      delete[] slots_;
    }
  }
  slots_ = grown;
  capacity_ = capacity;
}

Block* ContainerBlock::operator[](int index) const {
  // As unsigned, -1 becomes a huge value, so one comparison rejects negative and too-large
  // indexes.
  if (static_cast<unsigned>(index) >= static_cast<unsigned>(Count())) {
    ThrowHelper::ThrowIndexOutOfRangeException();
  }
  return slots_[index];
}

void ContainerBlock::Set(int index, Block* item) {
  if (static_cast<unsigned>(index) >= static_cast<unsigned>(Count())) {
    ThrowHelper::ThrowIndexOutOfRangeException();
  }
  CheckItem(item);
  Block*& slot = slots_[index];
  slot->parent_ = nullptr;
  slot = item;
  item->parent_ = this;
}

void ContainerBlock::Add(Block* item) {
  CheckItem(item);
  // Growing comes before linking: if the allocation throws, the item still has no parent.
  GrowIfFull();
  slots_[count_++] = item;
  item->parent_ = this;
  UpdateSpanEnd(item->Span.End);
}

void ContainerBlock::Insert(int index, Block* item) {
  CheckItem(item);
  if (index < 0 || index > Count()) ThrowHelper::ArgumentOutOfRangeException_index();
  GrowIfFull();
  // The ranges overlap, so the shift runs from the back. Inserting at 1 among 3 children moves
  // slot 2 to 3, then 1 to 2.
  std::copy_backward(slots_ + index, slots_ + count_, slots_ + count_ + 1);
  slots_[index] = item;
  ++count_;
  item->parent_ = this;
}

void ContainerBlock::RemoveAt(int index) {
  if (static_cast<unsigned>(index) >= static_cast<unsigned>(Count())) {
    ThrowHelper::ArgumentOutOfRangeException_index();
  }
  slots_[index]->parent_ = nullptr;
  // Closes the gap front to back; capacity stays as it was.
  std::copy(slots_ + index + 1, slots_ + count_, slots_ + index);
  --count_;
}

bool ContainerBlock::Remove(Block* item) {
  if (item == nullptr) ThrowHelper::ArgumentNullException_item();
  // A block sits in at most one child list, once, and the blocks removed are nearly always the
  // most recent children: search from the back so long documents stay linear.
  for (int i = count_; i-- > 0;) {
    if (slots_[i] == item) {
      RemoveAt(i);
      return true;
    }
  }
  return false;
}

int ContainerBlock::IndexOf(const Block* item) const {
  if (item == nullptr) ThrowHelper::ArgumentNullException_item();
  for (int i = 0; i < count_; ++i) {
    if (slots_[i] == item) return i;
  }
  return -1;
}

void ContainerBlock::Clear() noexcept {
  // Parents are cleared while count_ still bounds the view; the slots are kept for reuse.
  for (Block* child : Children()) child->parent_ = nullptr;
  count_ = 0;
}

void ContainerBlock::CopyTo(std::span<Block*> array, int arrayIndex) const {
  // The negative test comes first, because the cast to size_t would wrap such an index.
  if (arrayIndex < 0 ||
      static_cast<std::size_t>(arrayIndex) + static_cast<std::size_t>(Count()) > array.size()) {
    ThrowHelper::ArgumentOutOfRangeException("arrayIndex");
  }
  const std::span<Block* const> children = Children();
  std::copy(children.begin(), children.end(), array.begin() + arrayIndex);
}

void ContainerBlock::Sort(const std::function<int(Block*, Block*)>& comparison) {
  if (!comparison) ThrowHelper::ArgumentNullException("comparison");
  // The comparison must give a strict weak ordering, as std::sort requires. Parent links need no
  // change, since the same children remain.
  std::sort(slots_, slots_ + count_,
            [&comparison](Block* left, Block* right) { return comparison(left, right) < 0; });
}

}  // namespace Zarodor::Syntax
