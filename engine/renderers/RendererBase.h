#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <typeinfo>
#include <vector>

#include "engine/renderers/IMarkdownRenderer.h"
#include "engine/syntax/MarkdownObject.h"

namespace Zarodor::Syntax {
class ContainerBlock;
namespace Inlines {
class ContainerInline;
}  // namespace Inlines
}  // namespace Zarodor::Syntax

namespace Zarodor::Renderers {

/// Base of every renderer: the ordered object renderers, the per-type choice among them, the
/// walk over children with its nesting limit, and the events around every node.
///
/// The object renderer chosen for a node type on its first `Write` is kept for the renderer's
/// life (the cache is never cleared), so the object-renderer list must be complete before the
/// first node is written.
class RendererBase : public IMarkdownRenderer {
 public:
  /// Handler of `BeforeObjectWrite` and `AfterObjectWrite`.
  using ObjectWriteHandler = std::function<void(RendererBase&, Syntax::MarkdownObject&)>;

  /// One cached choice: a node type, the object renderer for it (null: none accepts it) and
  /// that renderer's write function.
  struct RendererEntry {
    const std::type_info* Type = nullptr;
    IMarkdownObjectRenderer* Renderer = nullptr;
    IMarkdownObjectRenderer::WriteFunction WriteNode = nullptr;
  };

  RendererBase();
  ~RendererBase() override;

  RendererBase(const RendererBase&) = delete;
  RendererBase& operator=(const RendererBase&) = delete;

  ObjectRendererCollection& ObjectRenderers() noexcept override { return objectRenderers_; }

  /// Renders a whole node (normally a document).
  virtual void Render(Syntax::MarkdownObject& node) = 0;

  /// Writes `node` with the first object renderer that accepts its type. Without one, a
  /// container block or container inline is written as its children and anything else writes
  /// nothing. A null node writes nothing and raises no event.
  void Write(Syntax::MarkdownObject* node) {
    if (node == nullptr) return;
    if (!BeforeObjectWrite.empty()) [[unlikely]] {
      RaiseBeforeObjectWrite(*node);
    }
    const RendererEntry& entry = FindEntry(*node);
    if (entry.Renderer != nullptr) [[likely]] {
      entry.WriteNode(*entry.Renderer, *this, *node);
    } else {
      WriteWithoutRenderer(*node);
    }
    if (!AfterObjectWrite.empty()) [[unlikely]] {
      RaiseAfterObjectWrite(*node);
    }
  }
  void Write(Syntax::MarkdownObject& node) { Write(&node); }

  /// Writes every child in order, setting `IsFirstInContainer` and `IsLastInContainer` for each.
  /// More than 129 nested calls raise the depth-limit error (the counter then stays raised until
  /// the renderer is reset). A null container writes nothing.
  void WriteChildren(Syntax::ContainerBlock* container);
  void WriteChildren(Syntax::Inlines::ContainerInline* container);

  /// `WriteChildren` of a container block in several steps, for a caller that is handed the
  /// children as they become final: the same writes, flags and depth count as one call.
  class ChildrenWriter {
   public:
    /// Enters the container as `WriteChildren` does (the depth check and count).
    ChildrenWriter(RendererBase& renderer, Syntax::ContainerBlock& container);
    /// Restores the container flags, also when a write failed.
    ~ChildrenWriter();
    ChildrenWriter(const ChildrenWriter&) = delete;
    ChildrenWriter& operator=(const ChildrenWriter&) = delete;

    /// Writes the children [from, to).
    void Write(int from, int to);
    /// Leaves the container once every child is written (the depth count goes down again).
    void End() noexcept { --renderer_.ChildrenDepth; }

   private:
    RendererBase& renderer_;
    Syntax::ContainerBlock& container_;
    bool isFirst_;
    bool isLast_;
  };

  /// The first object renderer that accepts `node`'s type, or null; the answer is cached for
  /// that type.
  IMarkdownObjectRenderer* GetRendererInstance(const Syntax::MarkdownObject& node);

  /// Raised before and after each node is written.
  std::vector<ObjectWriteHandler> BeforeObjectWrite;
  std::vector<ObjectWriteHandler> AfterObjectWrite;

  /// Number of `WriteChildren` calls in progress.
  int ChildrenDepth = 0;
  /// During `WriteChildren`: the node being written is its container's first child.
  bool IsFirstInContainer = false;
  /// During `WriteChildren`: the node being written is its container's last child.
  bool IsLastInContainer = false;

 private:
  // Type descriptors sit a few dozen bytes apart; a multiplicative hash spreads them.
  static std::size_t HashOf(const std::type_info* type) noexcept {
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(type) >> 3);
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32);
  }

  // The cached choice for `node`'s type (an open-addressing table: one probe on a hit). Inline,
  // so that the child loops dispatch without a call of their own per node.
  const RendererEntry& FindEntry(const Syntax::MarkdownObject& node) {
    const std::type_info* type = &typeid(node);
    const std::size_t mask = cacheMask_;
    const RendererEntry* const slots = rendererCache_.data();
    for (std::size_t i = HashOf(type) & mask;; i = (i + 1) & mask) {
      const RendererEntry& entry = slots[i];
      if (entry.Type == type) [[likely]] {
        return entry;
      }
      if (entry.Type == nullptr) return ChooseAndCache(node);
    }
  }
  // Asks the object renderers in order for `node`'s type and caches the answer.
  const RendererEntry& ChooseAndCache(const Syntax::MarkdownObject& node);
  // The write of a node no object renderer accepts: a container's children, else nothing.
  void WriteWithoutRenderer(Syntax::MarkdownObject& node);
  void RaiseBeforeObjectWrite(Syntax::MarkdownObject& node);
  void RaiseAfterObjectWrite(Syntax::MarkdownObject& node);
  const RendererEntry& CacheEntry(const RendererEntry& entry);
  bool HomeTakenByOther(const std::type_info* type) const noexcept;
  void GrowCache();
  const RendererEntry& InsertEntry(const RendererEntry& entry);

  // The size up to which the cache grows to give every type its own first slot.
  static constexpr std::size_t kCollisionFreeCacheLimit = 1024;

  ObjectRendererCollection objectRenderers_;
  std::vector<RendererEntry> rendererCache_;  // power-of-two size, at most three quarters full
  std::size_t cacheMask_ = 0;  // rendererCache_.size() - 1, kept for the inlined lookup
  std::size_t cachedTypes_ = 0;
};

}  // namespace Zarodor::Renderers
