/*
 * Rewires the sibling chains of inline nodes and, where the node has a parent, notifies that
 * container through its hooks. Insertion refuses a node that already has a parent, which keeps one
 * node out of two containers. ReplaceBy builds on the other operations: it notes the old position,
 * removes the node, inserts the replacement beside a noted neighbour and then, if asked, hands
 * over the children.
 */
#include "engine/syntax/inlines/Inline.h"

#include "engine/helpers/ThrowHelper.h"
#include "engine/syntax/inlines/ContainerInline.h"

namespace Zarodor::Syntax::Inlines {

using Helpers::ThrowHelper;

namespace {
constexpr std::string_view kHasParent = "Inline has already a parent";
}  // namespace

Inline::~Inline() = default;

void Inline::OnChildRemove(Inline*) {}
void Inline::OnChildInsert(Inline*) {}

void Inline::InsertAfter(Inline* next) {
  if (next == nullptr) ThrowHelper::ArgumentNullException("next");
  if (next->parent_ != nullptr) ThrowHelper::ArgumentException(kHasParent, "next");
  Inline* oldNext = next_;
  next->previous_ = this;
  next->next_ = oldNext;
  if (oldNext != nullptr) oldNext->previous_ = next;
  next_ = next;
  if (parent_ != nullptr) {
    // The hook runs with the sibling links set but next->parent_ still null, so an override must
    // not rely on the child's Parent().
    parent_->OnChildInsert(next);
    next->parent_ = parent_;
  }
}

void Inline::InsertBefore(Inline* previous) {
  if (previous == nullptr) ThrowHelper::ArgumentNullException("previous");
  if (previous->parent_ != nullptr) ThrowHelper::ArgumentException(kHasParent, "previous");
  Inline* oldPrevious = previous_;
  previous->previous_ = oldPrevious;
  previous->next_ = this;
  if (oldPrevious != nullptr) oldPrevious->next_ = previous;
  previous_ = previous;
  if (parent_ != nullptr) {
    parent_->OnChildInsert(previous);
    previous->parent_ = parent_;
  }
}

void Inline::Remove() {
  if (previous_ != nullptr) previous_->next_ = next_;
  if (next_ != nullptr) next_->previous_ = previous_;
  if (parent_ != nullptr) {
    parent_->OnChildRemove(this);
    previous_ = nullptr;
    next_ = nullptr;
    parent_ = nullptr;
  }
}

Inline* Inline::ReplaceBy(Inline* inl, bool moveChildren) {
  if (inl == nullptr) ThrowHelper::ArgumentNullException("inline");

  // Noted first because Remove() clears these fields on a node with a parent.
  ContainerInline* parent = parent_;
  Inline* previous = previous_;
  Inline* next = next_;

  // The placing step below raises for a replacement that is already attached; test it before
  // anything is unlinked so that a failed call leaves the tree as it was. (Replacing an inline
  // by itself is fine: it is free again once removed.)
  if (inl != this && inl->parent_ != nullptr) {
    // The argument name matches the call that would raise below: with a previous sibling that is
    // InsertAfter, so "next".
    if (previous != nullptr) ThrowHelper::ArgumentException(kHasParent, "next");
    if (next != nullptr) ThrowHelper::ArgumentException(kHasParent, "previous");
    if (parent != nullptr) ThrowHelper::ArgumentException(kHasParent, "child");
  }

  Remove();

  if (previous != nullptr) {
    // One neighbour is enough: Remove() has joined the two, so InsertAfter finds next through
    // previous->next_.
    previous->InsertAfter(inl);
  } else if (next != nullptr) {
    next->InsertBefore(inl);
  } else if (parent != nullptr) {
    parent->AppendChild(inl);
  }

  if (!moveChildren || !IsContainerInline()) return inl;

  auto* self = static_cast<ContainerInline*>(this);
  if (inl->IsContainerInline() && !inl->IsClosed()) {
    Inline* last = self->MoveChildrenInto(static_cast<ContainerInline*>(inl));
    return last != nullptr ? last : inl;
  }
  return self->MoveChildrenAfterAnchor(inl);
}

}  // namespace Zarodor::Syntax::Inlines
