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
  if (arena_ == nullptr) delete[] children_;
}

void ContainerBlock::CheckItem(Block* item) const {
  if (item == nullptr) ThrowHelper::ArgumentNullException_item();
  if (item->parent_ != nullptr) ThrowHelper::ArgumentException(kAlreadyAttached);
}

void ContainerBlock::GrowIfFull() {
  if (Count() < capacity_) [[likely]]
    return;
  Grow();
}

// Out of line, so that the common Add, with room, saves no registers for it.
[[gnu::noinline]] void ContainerBlock::Grow() {
  // Capacities run 0, 4, 8, 16, ...: most containers hold a few children.
  const int count = Count();
  const int capacity = capacity_ == 0 ? 4 : capacity_ * 2;
  const std::size_t bytes = sizeof(Block*) * static_cast<std::size_t>(capacity);
  Block** grown = arena_ != nullptr ? static_cast<Block**>(arena_->AllocateRecyclable(bytes))
                                    : new Block*[static_cast<std::size_t>(capacity)];
  if (count > 0) std::copy_n(children_, count, grown);
  if (children_ != nullptr) {
    if (arena_ != nullptr) {
      arena_->Recycle(children_, sizeof(Block*) * static_cast<std::size_t>(capacity_));
    } else {
      delete[] children_;
    }
  }
  children_ = grown;
  end_ = grown + count;
  capacity_ = capacity;
}

Block* ContainerBlock::operator[](int index) const {
  if (static_cast<unsigned>(index) >= static_cast<unsigned>(Count())) {
    ThrowHelper::ThrowIndexOutOfRangeException();
  }
  return children_[index];
}

void ContainerBlock::Set(int index, Block* item) {
  if (static_cast<unsigned>(index) >= static_cast<unsigned>(Count())) {
    ThrowHelper::ThrowIndexOutOfRangeException();
  }
  CheckItem(item);
  Block*& slot = children_[index];
  slot->parent_ = nullptr;
  slot = item;
  item->parent_ = this;
}

void ContainerBlock::Add(Block* item) {
  CheckItem(item);
  GrowIfFull();
  *end_++ = item;
  item->parent_ = this;
  UpdateSpanEnd(item->Span.End);
}

void ContainerBlock::Insert(int index, Block* item) {
  CheckItem(item);
  if (index < 0 || index > Count()) ThrowHelper::ArgumentOutOfRangeException_index();
  GrowIfFull();
  std::copy_backward(children_ + index, end_, end_ + 1);
  children_[index] = item;
  ++end_;
  item->parent_ = this;
}

void ContainerBlock::RemoveAt(int index) {
  if (static_cast<unsigned>(index) >= static_cast<unsigned>(Count())) {
    ThrowHelper::ArgumentOutOfRangeException_index();
  }
  children_[index]->parent_ = nullptr;
  std::copy(children_ + index + 1, end_, children_ + index);
  --end_;
}

bool ContainerBlock::Remove(Block* item) {
  if (item == nullptr) ThrowHelper::ArgumentNullException_item();
  // A block sits in at most one child list, once, and the blocks removed are nearly always the
  // most recent children: search from the back so long documents stay linear.
  for (int i = Count(); i-- > 0;) {
    if (children_[i] == item) {
      RemoveAt(i);
      return true;
    }
  }
  return false;
}

int ContainerBlock::IndexOf(const Block* item) const {
  if (item == nullptr) ThrowHelper::ArgumentNullException_item();
  for (int i = 0, count = Count(); i < count; ++i) {
    if (children_[i] == item) return i;
  }
  return -1;
}

void ContainerBlock::Clear() noexcept {
  for (Block** child = children_; child != end_; ++child) (*child)->parent_ = nullptr;
  end_ = children_;
}

void ContainerBlock::CopyTo(std::span<Block*> array, int arrayIndex) const {
  if (arrayIndex < 0 ||
      static_cast<std::size_t>(arrayIndex) + static_cast<std::size_t>(Count()) > array.size()) {
    ThrowHelper::ArgumentOutOfRangeException("arrayIndex");
  }
  std::copy(children_, end_, array.begin() + arrayIndex);
}

void ContainerBlock::Sort(const std::function<int(Block*, Block*)>& comparison) {
  if (!comparison) ThrowHelper::ArgumentNullException("comparison");
  std::sort(children_, end_,
            [&comparison](Block* left, Block* right) { return comparison(left, right) < 0; });
}

}  // namespace Zarodor::Syntax
