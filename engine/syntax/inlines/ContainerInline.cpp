/*
 * Keeps a container inline's linked list of children consistent while inlines are appended,
 * removed or moved in bulk, and ties a root inline to its leaf block. The bulk moves relink a
 * whole chain at once where they can, and otherwise take the children one by one through Remove
 * and InsertAfter or AppendChild. Relinking bypasses OnChildInsert and OnChildRemove, so it is
 * used just where the containers involved have core hooks, which FindChildHooks decides by exact
 * type.
 */
#include "engine/syntax/inlines/ContainerInline.h"

#include "engine/helpers/ThrowHelper.h"
#include "engine/syntax/LeafBlock.h"
#include "engine/syntax/TypeTest.h"
#include "engine/syntax/inlines/EmphasisDelimiterInline.h"
#include "engine/syntax/inlines/EmphasisInline.h"
#include "engine/syntax/inlines/LinkDelimiterInline.h"
#include "engine/syntax/inlines/LinkInline.h"

namespace Zarodor::Syntax::Inlines {

using Helpers::ThrowHelper;

ContainerInline::~ContainerInline() = default;

namespace {
// The data key of a root's leaf when its address does not fit in place.
struct ParentBlockTag;
}  // namespace

void ContainerInline::ReplaceRootThroughStore(ContainerInline* previous, ContainerInline* root,
                                              Syntax::LeafBlock* block) {
  if (previous != nullptr) {
    // The marker in the high half is the sole sign that the pointer sits in the data store, so the
    // entry is removed before the bits are cleared.
    if (previous->parentBlockHigh_ == kParentBlockHighInStore) {
      previous->RemoveData(TypeKey<ParentBlockTag>());
    }
    previous->SetParentBlockBits(0);
  }
  if (root == nullptr) return;
  const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(block));
  // A high half equal to the marker also goes to the store: kept in place, it would read back as
  // the marker itself.
  if ((bits >> 32) >= kParentBlockHighInStore) {
    root->SetData(TypeKey<ParentBlockTag>(), block);
    root->SetParentBlockBits(std::uint64_t{kParentBlockHighInStore} << 32);
  } else {
    root->SetParentBlockBits(bits);
  }
}

// Looks up the entry written under the same key by ReplaceRootThroughStore, which exists just for
// a root whose bits hold the marker.
Syntax::LeafBlock* ContainerInline::FindParentBlockInStore() const noexcept {
  return GetData<Syntax::LeafBlock>(TypeKey<ParentBlockTag>());
}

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
      // The sibling links are set before this call because the hook works out from them whether
      // the child became the first or last one.
      parent->OnChildInsert(child);
      child->parent_ = parent;
    }
  }
  return *this;
}

// Finds the new ends from the child's links alone. A child put before the old first one has no
// previous sibling and points at firstChild_. In an empty container both are null, so firstChild_
// is set and then copied to lastChild_.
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

// Needs the child's sibling links still intact. Removing A from A, B, C makes B the first child
// through A's next link; had that link been cleared, the fallback would pick C.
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

ContainerInline::ChildHooks ContainerInline::FindChildHooks() const noexcept {
  // A class derived from one of these may bring its own hooks, so it counts as Own even though its
  // stored node type is the same.
  const bool core = IsExactly<ContainerInline>(*this) || IsExactly<EmphasisInline>(*this) ||
                    IsExactly<LinkInline>(*this) || IsExactly<EmphasisDelimiterInline>(*this) ||
                    IsExactly<LinkDelimiterInline>(*this);
  return core ? ChildHooks::Core : ChildHooks::Own;
}

// Changes parent pointers only and returns the last child, or null when there is none. The sibling
// links at both ends and this container's firstChild_ and lastChild_ are left for the caller to
// settle.
Inline* ContainerInline::ReparentChildren(ContainerInline* parent) const noexcept {
  Inline* last = nullptr;
  for (Inline* child = firstChild_; child != nullptr; child = child->next_) {
    child->parent_ = parent;
    last = child;
  }
  return last;
}

void ContainerInline::MoveChildrenAfter(Inline* parent) {
  if (parent == nullptr) ThrowHelper::ArgumentNullException("parent");
  MoveChildrenAfterAnchor(parent);
}

// Places the children after the anchor in their order and returns the last one placed, or the
// anchor itself when there were none. Children X, Y moved after A in A, B give A, X, Y, B. An
// anchor without a parent is allowed: the children then join its free chain with a null parent.
Inline* ContainerInline::MoveChildrenAfterAnchor(Inline* anchor) {
  ContainerInline* target = anchor->parent_;
  // With core hooks on both sides, removing the children one by one and inserting each after
  // the one before ends in this same state. (A target with children holds the anchor among
  // them, so its first and last links are set.)
  if (firstChild_ != nullptr && target != this && HasCoreChildHooks() &&
      (target == nullptr || (target->firstChild_ != nullptr && target->HasCoreChildHooks()))) {
    Inline* first = firstChild_;
    Inline* last = ReparentChildren(target);
    firstChild_ = nullptr;
    lastChild_ = nullptr;
    Inline* oldNext = anchor->next_;
    first->previous_ = anchor;
    last->next_ = oldNext;
    if (oldNext != nullptr) oldNext->previous_ = last;
    anchor->next_ = first;
    // The target's end moves only if the anchor was its last child; otherwise the old last child
    // still closes the list.
    if (target != nullptr && oldNext == nullptr && target->lastChild_ == anchor) {
      target->lastChild_ = last;
    }
    return last;
  }
  Inline* placed = anchor;
  Inline* child = firstChild_;
  while (child != nullptr) {
    // Read before the child is moved, since its next link then belongs to the new place.
    Inline* following = child->NextSibling();
    child->Remove();
    placed->InsertAfter(child);
    placed = child;
    child = following;
  }
  return placed;
}

// Appends the children behind those the target already has and returns the last one moved, or null
// when there were none.
Inline* ContainerInline::MoveChildrenInto(ContainerInline* target) {
  if (target == nullptr) ThrowHelper::ArgumentNullException("target");
  // As in MoveChildrenAfterAnchor: appending one by one to a target with core hooks ends in this
  // state, when the target's last child is whole (its own and the end of the chain).
  if (firstChild_ != nullptr && target != this && HasCoreChildHooks() &&
      target->HasCoreChildHooks()) {
    Inline* targetLast = target->lastChild_;
    const bool empty = target->firstChild_ == nullptr && targetLast == nullptr;
    if (empty ||
        (targetLast != nullptr && targetLast->next_ == nullptr && targetLast->parent_ == target)) {
      Inline* first = firstChild_;
      Inline* last = ReparentChildren(target);
      firstChild_ = nullptr;
      lastChild_ = nullptr;
      first->previous_ = targetLast;
      last->next_ = nullptr;
      if (empty) {
        target->firstChild_ = first;
      } else {
        targetLast->next_ = first;
      }
      target->lastChild_ = last;
      return last;
    }
  }
  Inline* moved = nullptr;
  Inline* child = firstChild_;
  while (child != nullptr) {
    Inline* following = child->NextSibling();
    child->Remove();
    target->AppendChild(child);
    moved = child;
    child = following;
  }
  return moved;
}

// Does in one step what closing a delimiter pair needs: P, this[a, b, closer[x, y]], N becomes P,
// replacement[a, b], x, y, N. The closer must be the last child, and the replacement free and
// without children. All conditions are checked before the first write, so a false result leaves
// the tree as it was.
bool ContainerInline::TryReplaceByHoldingChildrenBefore(ContainerInline* closer,
                                                        ContainerInline* replacement) {
  ContainerInline* parent = parent_;
  if (closer == nullptr || replacement == nullptr || closer == this || replacement == this ||
      replacement == closer || parent == nullptr || closer->parent_ != this ||
      lastChild_ != closer || closer->next_ != nullptr || replacement->parent_ != nullptr ||
      replacement->firstChild_ != nullptr || replacement->lastChild_ != nullptr ||
      !HasCoreChildHooks() || !closer->HasCoreChildHooks() || !replacement->HasCoreChildHooks() ||
      !parent->HasCoreChildHooks()) {
    return false;
  }
  Inline* const before = previous_;
  Inline* const after = next_;

  // The children before the closer go to the replacement.
  Inline* const lastHeld = closer->previous_;
  // With the closer as the only child there is nothing to hold, and the replacement stays empty.
  if (lastHeld != nullptr) {
    Inline* const firstHeld = firstChild_;
    for (Inline* child = firstHeld; child != closer; child = child->next_) {
      child->parent_ = replacement;
    }
    firstHeld->previous_ = nullptr;
    lastHeld->next_ = nullptr;
    replacement->firstChild_ = firstHeld;
    replacement->lastChild_ = lastHeld;
  }

  // The replacement takes this container's place; the closer's children follow it.
  replacement->parent_ = parent;
  replacement->previous_ = before;
  if (before != nullptr) before->next_ = replacement;
  // The last inline now standing in this container's place: the replacement, or the closer's last
  // child when it has children.
  Inline* tail = replacement;
  if (closer->firstChild_ != nullptr) {
    Inline* const firstMoved = closer->firstChild_;
    tail = closer->ReparentChildren(parent);
    replacement->next_ = firstMoved;
    firstMoved->previous_ = replacement;
  }
  tail->next_ = after;
  if (after != nullptr) after->previous_ = tail;
  if (parent->firstChild_ == this) parent->firstChild_ = replacement;
  // The tail, not the replacement, ends the parent's list, because the closer's children come
  // after the replacement.
  if (parent->lastChild_ == this) parent->lastChild_ = tail;

  // Both the closer and this container end up free and empty, so neither keeps a link into the
  // tree that no longer holds them.
  closer->parent_ = nullptr;
  closer->previous_ = nullptr;
  closer->next_ = nullptr;
  closer->firstChild_ = nullptr;
  closer->lastChild_ = nullptr;
  parent_ = nullptr;
  previous_ = nullptr;
  next_ = nullptr;
  firstChild_ = nullptr;
  lastChild_ = nullptr;
  return true;
}

// Wraps all children in one container, which becomes the only child: a, b turns into container[a,
// b]. Children the container already had stay in front of the moved ones.
void ContainerInline::EmbraceChildrenBy(ContainerInline* container) {
  if (container == nullptr) ThrowHelper::ArgumentNullException("container");
  // The final AppendChild would raise for an attached container; raise before moving anything.
  if (container->parent_ != nullptr) {
    ThrowHelper::ArgumentException("Inline has already a parent", "child");
  }
  MoveChildrenInto(container);
  AppendChild(container);
}

}  // namespace Zarodor::Syntax::Inlines
