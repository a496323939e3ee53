#include "engine/syntax/inlines/ContainerInline.h"

#include "engine/helpers/ThrowHelper.h"

namespace Zarodor::Syntax::Inlines {

using Helpers::ThrowHelper;

ContainerInline::~ContainerInline() = default;

ContainerInline& ContainerInline::AppendChild(Inline* child) {
  if (child == nullptr) ThrowHelper::ArgumentNullException("child");
  if (child->parent_ != nullptr) {
    ThrowHelper::ArgumentException("Inline has already a parent", "child");
  }
  if (firstChild_ == nullptr) {
    // A free inline may still carry sibling links from an earlier free chain: an only child has
    // none.
    child->previous_ = nullptr;
    child->next_ = nullptr;
    firstChild_ = child;
    lastChild_ = child;
    child->parent_ = this;
  } else {
    // InsertAfter on the last child, its checks already made here.
    Inline* last = lastChild_;
    Inline* oldNext = last->next_;
    child->previous_ = last;
    child->next_ = oldNext;
    if (oldNext != nullptr) oldNext->previous_ = child;
    last->next_ = child;
    if (ContainerInline* parent = last->parent_) {
      parent->OnChildInsert(child);
      child->parent_ = parent;
    }
  }
  return *this;
}

void ContainerInline::OnChildInsert(Inline* child) {
  if (child->PreviousSibling() == nullptr && child->NextSibling() == firstChild_) {
    firstChild_ = child;
  } else if (child->NextSibling() == nullptr && child->PreviousSibling() == lastChild_) {
    lastChild_ = child;
  }
  if (lastChild_ == nullptr) {
    lastChild_ = firstChild_;
  } else if (firstChild_ == nullptr) {
    firstChild_ = lastChild_;
  }
}

void ContainerInline::OnChildRemove(Inline* child) {
  if (child == firstChild_) {
    if (child == lastChild_) {
      firstChild_ = nullptr;
      lastChild_ = nullptr;
    } else {
      firstChild_ = child->NextSibling() != nullptr ? child->NextSibling() : lastChild_;
    }
  } else if (child == lastChild_) {
    lastChild_ = child->PreviousSibling() != nullptr ? child->PreviousSibling() : firstChild_;
  }
}

void ContainerInline::MoveChildrenAfter(Inline* parent) {
  if (parent == nullptr) ThrowHelper::ArgumentNullException("parent");
  Inline* placed = parent;
  Inline* child = firstChild_;
  while (child != nullptr) {
    Inline* following = child->NextSibling();
    child->Remove();
    placed->InsertAfter(child);
    placed = child;
    child = following;
  }
}

void ContainerInline::EmbraceChildrenBy(ContainerInline* container) {
  if (container == nullptr) ThrowHelper::ArgumentNullException("container");
  // The final AppendChild would raise for an attached container; raise before moving anything.
  if (container->parent_ != nullptr) {
    ThrowHelper::ArgumentException("Inline has already a parent", "child");
  }
  Inline* child = firstChild_;
  while (child != nullptr) {
    Inline* following = child->NextSibling();
    child->Remove();
    container->AppendChild(child);
    child = following;
  }
  AppendChild(container);
}

}  // namespace Zarodor::Syntax::Inlines
