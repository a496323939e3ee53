#include "engine/syntax/ContainerBlock.h"

#include <algorithm>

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

void ContainerBlock::CheckItem(Block* item) const {
  if (item == nullptr) ThrowHelper::ArgumentNullException_item();
  if (item->parent_ != nullptr) ThrowHelper::ArgumentException(kAlreadyAttached);
}

void ContainerBlock::GrowIfFull() {
  // Capacities run 0, 4, 8, 16, ...: most containers hold a few children.
  if (children_.size() == children_.capacity()) {
    children_.reserve(children_.capacity() == 0 ? 4 : children_.capacity() * 2);
  }
}

Block* ContainerBlock::operator[](int index) const {
  if (static_cast<unsigned>(index) >= children_.size()) {
    ThrowHelper::ThrowIndexOutOfRangeException();
  }
  return children_[static_cast<std::size_t>(index)];
}

void ContainerBlock::Set(int index, Block* item) {
  if (static_cast<unsigned>(index) >= children_.size()) {
    ThrowHelper::ThrowIndexOutOfRangeException();
  }
  CheckItem(item);
  Block*& slot = children_[static_cast<std::size_t>(index)];
  slot->parent_ = nullptr;
  slot = item;
  item->parent_ = this;
}

void ContainerBlock::Add(Block* item) {
  CheckItem(item);
  GrowIfFull();
  children_.push_back(item);
  item->parent_ = this;
  UpdateSpanEnd(item->Span.End);
}

void ContainerBlock::Insert(int index, Block* item) {
  CheckItem(item);
  if (index < 0 || static_cast<std::size_t>(index) > children_.size()) {
    ThrowHelper::ArgumentOutOfRangeException_index();
  }
  GrowIfFull();
  children_.insert(children_.begin() + index, item);
  item->parent_ = this;
}

void ContainerBlock::RemoveAt(int index) {
  if (static_cast<unsigned>(index) >= children_.size()) {
    ThrowHelper::ArgumentOutOfRangeException_index();
  }
  auto position = children_.begin() + index;
  (*position)->parent_ = nullptr;
  children_.erase(position);
}

bool ContainerBlock::Remove(Block* item) {
  if (item == nullptr) ThrowHelper::ArgumentNullException_item();
  // A block sits in at most one child list, once, and the blocks removed are nearly always the
  // most recent children: search from the back so long documents stay linear.
  const auto position = std::find(children_.rbegin(), children_.rend(), item);
  if (position == children_.rend()) return false;
  RemoveAt(static_cast<int>(children_.rend() - position) - 1);
  return true;
}

int ContainerBlock::IndexOf(const Block* item) const {
  if (item == nullptr) ThrowHelper::ArgumentNullException_item();
  auto position = std::find(children_.begin(), children_.end(), item);
  return position == children_.end() ? -1 : static_cast<int>(position - children_.begin());
}

void ContainerBlock::Clear() noexcept {
  for (Block* child : children_) child->parent_ = nullptr;
  children_.clear();
}

void ContainerBlock::CopyTo(std::span<Block*> array, int arrayIndex) const {
  if (arrayIndex < 0 || static_cast<std::size_t>(arrayIndex) + children_.size() > array.size()) {
    ThrowHelper::ArgumentOutOfRangeException("arrayIndex");
  }
  std::copy(children_.begin(), children_.end(), array.begin() + arrayIndex);
}

void ContainerBlock::Sort(const std::function<int(Block*, Block*)>& comparison) {
  if (!comparison) ThrowHelper::ArgumentNullException("comparison");
  std::sort(children_.begin(), children_.end(),
            [&comparison](Block* left, Block* right) { return comparison(left, right) < 0; });
}

}  // namespace Zarodor::Syntax
