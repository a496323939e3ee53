#pragma once

#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/syntax/Block.h"
#include "engine/syntax/ContainerBlock.h"
#include "engine/syntax/LeafBlock.h"
#include "engine/syntax/MarkdownObject.h"
#include "engine/syntax/TypeTest.h"
#include "engine/syntax/inlines/ContainerInline.h"

namespace Zarodor::Syntax {

/// A lazy depth-first pre-order walk below a node, keeping the nodes that are a T (see
/// `MarkdownObjectExtensions::Descendants`). The root is never part of it. Each `begin()` starts
/// afresh with its own explicit stack of the open containers, each with its next child (an index
/// for a container block, a sibling link for a container inline): no recursion, the walk holds
/// memory for its depth only, and several threads may walk one range at once. The tree must not
/// change during a walk, except that children added to a node before the walk moves past it are
/// visited, and the node just reported may be replaced (an inline also removed).
template <class T>
class DescendantRange {
 public:
  /// What the walk enters: blocks and their inline trees, blocks only, or inlines only.
  enum class Mode { Empty, All, Blocks, Inlines };

  class Iterator {
   public:
    using value_type = T*;
    using difference_type = std::ptrdiff_t;

    Iterator() = default;
    Iterator(MarkdownObject* root, Mode mode) : mode_(mode) {
      // A leaf block as the root gives nothing, not even its inlines.
      if (root->IsContainerBlock() || root->IsContainerInline()) expand_ = root;
      Advance();
    }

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
    // An open container: a block's next child by index, an inline's by its link.
    struct Open {
      ContainerBlock* Blocks;  // null for a container inline
      int NextIndex;
      Inlines::Inline* NextInline;
    };

    // Opens `node` when the walk enters it; a leaf block opens its inline root, which is walked
    // through but never reported.
    void Expand(MarkdownObject* node) {
      if (node->IsContainerBlock()) {
        if (mode_ != Mode::Inlines)
          stack_.push_back(Open{static_cast<ContainerBlock*>(node), 0, nullptr});
      } else if (node->IsContainerInline()) {
        if (mode_ != Mode::Blocks) {
          stack_.push_back(
              Open{nullptr, 0, static_cast<Inlines::ContainerInline*>(node)->FirstChild()});
        }
      } else if (mode_ == Mode::All && !node->IsInline() &&
                 static_cast<Block*>(node)->IsLeafBlock()) {
        if (auto* root = static_cast<LeafBlock*>(node)->Inline()) {
          stack_.push_back(Open{nullptr, 0, root->FirstChild()});
        }
      }
    }

    // The next child of the innermost open container, or null when it has none left (it is
    // closed then).
    MarkdownObject* TakeNext() {
      Open& open = stack_.back();
      if (open.Blocks != nullptr) {
        if (open.NextIndex < open.Blocks->Count()) {
          return open.Blocks->Children()[static_cast<std::size_t>(open.NextIndex++)];
        }
      } else if (Inlines::Inline* child = open.NextInline) {
        // Taken now, so that the reported node may leave the tree.
        open.NextInline = child->NextSibling();
        return child;
      }
      stack_.pop_back();
      return nullptr;
    }

    void Advance() {
      current_ = nullptr;
      if (expand_ != nullptr) {
        Expand(expand_);
        expand_ = nullptr;
      }
      while (!stack_.empty()) {
        MarkdownObject* node = TakeNext();
        if (node == nullptr) continue;
        if (auto* found = Syntax::As<T>(node)) {
          // Entered on the next step, so that children added meanwhile are seen.
          expand_ = node;
          current_ = found;
          return;
        }
        Expand(node);
      }
    }

    std::vector<Open> stack_;
    MarkdownObject* expand_ = nullptr;  // reported last; entered on the next step
    T* current_ = nullptr;
    Mode mode_ = Mode::Empty;
  };

  DescendantRange() = default;
  DescendantRange(MarkdownObject* root, Mode mode) noexcept
      : root_(mode == Mode::Empty ? nullptr : root), mode_(mode) {}

  Iterator begin() const { return root_ == nullptr ? Iterator() : Iterator(root_, mode_); }
  std::default_sentinel_t end() const noexcept { return std::default_sentinel; }
  bool empty() const { return begin() == end(); }

 private:
  MarkdownObject* root_ = nullptr;
  Mode mode_ = Mode::Empty;
};

/// Descendant walks over the document tree.
class MarkdownObjectExtensions {
 public:
  MarkdownObjectExtensions() = delete;

  /// Every block and inline below `markdownObject`: a leaf block comes before the inlines of its
  /// inline tree (whose root container is entered but not reported); siblings in document order.
  /// A leaf block given as the root yields nothing.
  static DescendantRange<MarkdownObject> Descendants(MarkdownObject& markdownObject) {
    return DescendantRange<MarkdownObject>(&markdownObject,
                                           DescendantRange<MarkdownObject>::Mode::All);
  }

  /// The descendants that are a T. For T a proper subclass of `Block`, only blocks are walked
  /// (never inline trees); otherwise a container block is walked like the untyped form and a
  /// container inline over its inlines. A leaf, or a container without children, gives nothing.
  template <class T>
  static DescendantRange<T> Descendants(MarkdownObject& markdownObject) {
    static_assert(std::is_base_of_v<MarkdownObject, T>);
    using Range = DescendantRange<T>;
    using Mode = typename Range::Mode;
    if (markdownObject.IsContainerBlock()) {
      if (static_cast<ContainerBlock&>(markdownObject).Count() == 0) return Range();
      constexpr bool blocksOnly = std::is_base_of_v<Block, T> && !std::is_same_v<Block, T>;
      return Range(&markdownObject, blocksOnly ? Mode::Blocks : Mode::All);
    }
    if constexpr (std::is_base_of_v<Block, T> && !std::is_same_v<Block, T>) {
      return Range();
    } else {
      if (markdownObject.IsContainerInline() &&
          static_cast<Inlines::ContainerInline&>(markdownObject).FirstChild() != nullptr) {
        return Range(&markdownObject, Mode::Inlines);
      }
      return Range();
    }
  }
};

}  // namespace Zarodor::Syntax
