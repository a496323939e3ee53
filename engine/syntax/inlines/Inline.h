#pragma once

#include <cstdint>

#include "engine/syntax/MarkdownObject.h"
#include "engine/syntax/NodeType.h"

namespace Zarodor::Syntax::Inlines {

class ContainerInline;

/// Base of every inline of the document tree.
///
/// Inlines form doubly linked sibling lists under container inlines. Like blocks they are
/// created through the document (`document.New<LiteralInline>(...)`), which owns them; links are
/// plain pointers, so a removed inline stays valid for the document's life.
class Inline : public MarkdownObject {
 public:
  /// The stored kind of this class's nodes (see `NodeType`).
  static constexpr Syntax::NodeType ClassNodeType = Syntax::NodeType::Inline;

  Inline() noexcept : MarkdownObject(KindInline) {}
  ~Inline() override;

  /// The container holding this inline, or null.
  ContainerInline* Parent() const noexcept { return parent_; }
  Inline* PreviousSibling() const noexcept { return previous_; }
  Inline* NextSibling() const noexcept { return next_; }

  /// The core class this inline is made from (see `NodeType`).
  Syntax::NodeType GetNodeType() const noexcept { return nodeType_; }

  /// Links `next` directly after this inline (under this inline's parent, if any). Null gives
  /// ArgumentNullException "next"; an inline that has a parent gives ArgumentException
  /// "Inline has already a parent" for "next".
  void InsertAfter(Inline* next);

  /// Links `previous` directly before this inline; the checks of `InsertAfter` for "previous".
  void InsertBefore(Inline* previous);

  /// Unlinks this inline: its siblings are joined to each other. An inline with a parent loses
  /// its parent and sibling links; one without a parent keeps its own sibling links.
  void Remove();

  /// Puts `inline` where this inline was and, for a container with moveChildren, moves its
  /// children: into `inline` when it is an open container inline, else after it as siblings.
  /// Returns the last child moved, or `inline` when none was. Null gives ArgumentNullException
  /// "inline". Every check is made before the tree changes, so a failed call changes nothing.
  Inline* ReplaceBy(Inline* inl, bool moveChildren = true);

  /// This inline when it is a T, else its nearest ancestor that is a T, else null. Defined in
  /// ContainerInline.h, which callers include: the walk climbs through containers.
  template <class T>
  T* FirstParentOfType() noexcept;

  /// Called on a container when `child` is about to leave it (the child's links are still set).
  virtual void OnChildRemove(Inline* child);
  /// Called on a container when `child` has just been linked among its children.
  virtual void OnChildInsert(Inline* child);

 protected:
  /// For `ContainerInline`: the kind bits are fixed here once.
  explicit Inline(std::uint32_t kindBits) noexcept : MarkdownObject(kindBits) {}

  /// For the constructors of the core classes only (see `NodeType`).
  void SetNodeType(Syntax::NodeType type) noexcept { nodeType_ = type; }

 private:
  friend class ContainerInline;

  ContainerInline* parent_ = nullptr;
  Inline* previous_ = nullptr;
  Inline* next_ = nullptr;
  Syntax::NodeType nodeType_ = Syntax::NodeType::Inline;
};

}  // namespace Zarodor::Syntax::Inlines
