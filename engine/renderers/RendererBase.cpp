/*
 * Picks the object renderer for a node, remembers the choice per dynamic type, and writes the
 * children of containers. The first renderer in the list that accepts a node wins, and its write
 * function goes into a hash table keyed by type descriptor, with linear probing. While children
 * are written, the first/last flags describe the current child and are put back afterwards, so the
 * container's own flags hold again once its children are done. Block and inline containers share
 * one depth counter, checked on entry to each level.
 */
#include "engine/renderers/RendererBase.h"

#include "engine/helpers/ThrowHelper.h"
#include "engine/syntax/ContainerBlock.h"
#include "engine/syntax/MarkdownObject.h"
#include "engine/syntax/inlines/ContainerInline.h"

namespace Zarodor::Renderers {

using Helpers::ThrowHelper;
using Syntax::ContainerBlock;
using Syntax::MarkdownObject;
using Syntax::Inlines::ContainerInline;

namespace {

// Restores the container flags when a child write leaves, also by an exception.
class ContainerFlagsGuard {
 public:
  explicit ContainerFlagsGuard(RendererBase& renderer) noexcept
      : renderer_(renderer),
        isFirst_(renderer.IsFirstInContainer),
        isLast_(renderer.IsLastInContainer) {}
  ~ContainerFlagsGuard() {
    renderer_.IsFirstInContainer = isFirst_;
    renderer_.IsLastInContainer = isLast_;
  }
  ContainerFlagsGuard(const ContainerFlagsGuard&) = delete;
  ContainerFlagsGuard& operator=(const ContainerFlagsGuard&) = delete;

 private:
  RendererBase& renderer_;
  bool isFirst_;
  bool isLast_;
};

}  // namespace

// The table size must stay a power of two, because the mask (64 - 1 = 63 here) stands in for a
// modulo; doubling keeps that true.
RendererBase::RendererBase() : rendererCache_(64), cacheMask_(rendererCache_.size() - 1) {}

RendererBase::~RendererBase() = default;

IMarkdownObjectRenderer* RendererBase::GetRendererInstance(const MarkdownObject& node) {
  return FindEntry(node).Renderer;
}

// When no renderer accepts the node, the entry is cached all the same with null pointers, so the
// list is not searched again for that type. The returned reference points into the table and does
// not survive a later growth.
const RendererBase::RendererEntry& RendererBase::ChooseAndCache(const MarkdownObject& node) {
  RendererEntry chosen{&typeid(node), nullptr, nullptr};
  for (const auto& objectRenderer : objectRenderers_) {
    if (objectRenderer != nullptr && objectRenderer->Accept(*this, node)) {
      chosen.Renderer = objectRenderer.get();
      chosen.WriteNode = chosen.Renderer->GetWriteFunction();
      // A null from an override falls back to the base version, called by qualified name, whose
      // function goes through the virtual `Write`.
      if (chosen.WriteNode == nullptr) {
        chosen.WriteNode = chosen.Renderer->IMarkdownObjectRenderer::GetWriteFunction();
      }
      break;
    }
  }
  return CacheEntry(chosen);
}

const RendererBase::RendererEntry& RendererBase::CacheEntry(const RendererEntry& entry) {
  // Grown when three quarters full, and (up to a bound) while the type's first slot holds
  // another type, so that a cached type is nearly always found at the first probe, wherever the
  // type descriptors happen to lie.
  while ((cachedTypes_ + 1) * 4 > rendererCache_.size() * 3 ||
         (rendererCache_.size() < kCollisionFreeCacheLimit && HomeTakenByOther(entry.Type))) {
    GrowCache();
  }
  return InsertEntry(entry);
}

bool RendererBase::HomeTakenByOther(const std::type_info* type) const noexcept {
  const RendererEntry& home = rendererCache_[HashOf(type) & cacheMask_];
  return home.Type != nullptr && home.Type != type;
}

void RendererBase::GrowCache() {
  std::vector<RendererEntry> old(rendererCache_.size() * 2);
  old.swap(rendererCache_);
  cacheMask_ = rendererCache_.size() - 1;
  // `InsertEntry` counts the kept entries again and probes with the new mask, so both are set
  // before the loop.
  cachedTypes_ = 0;
  for (const RendererEntry& kept : old) {
    if (kept.Type != nullptr) InsertEntry(kept);
  }
}

const RendererBase::RendererEntry& RendererBase::InsertEntry(const RendererEntry& entry) {
  std::size_t i = HashOf(entry.Type) & cacheMask_;
  // Wraps from the last slot to 0, and ends because the load limit leaves free slots. An entry of
  // the same type is overwritten without being counted twice.
  while (rendererCache_[i].Type != nullptr && rendererCache_[i].Type != entry.Type) {
    i = (i + 1) & cacheMask_;
  }
  if (rendererCache_[i].Type == nullptr) ++cachedTypes_;
  rendererCache_[i] = entry;
  return rendererCache_[i];
}

// A container without a renderer still has its children written; a node of another kind writes
// nothing.
void RendererBase::WriteWithoutRenderer(MarkdownObject& node) {
  if (node.KindBits() == MarkdownObject::KindContainerInline) {
    WriteChildren(static_cast<ContainerInline*>(&node));
  } else if (node.KindBits() == MarkdownObject::KindContainerBlock) {
    WriteChildren(static_cast<ContainerBlock*>(&node));
  }
}

void RendererBase::RaiseBeforeObjectWrite(MarkdownObject& node) {
  for (const auto& handler : BeforeObjectWrite) handler(*this, node);
}

void RendererBase::RaiseAfterObjectWrite(MarkdownObject& node) {
  for (const auto& handler : AfterObjectWrite) handler(*this, node);
}

RendererBase::ChildrenWriter::ChildrenWriter(RendererBase& renderer, ContainerBlock& container)
    : renderer_(renderer),
      container_(container),
      isFirst_(renderer.IsFirstInContainer),
      isLast_(renderer.IsLastInContainer) {
  ThrowHelper::CheckDepthLimit(renderer.ChildrenDepth++);
}

RendererBase::ChildrenWriter::~ChildrenWriter() {
  renderer_.IsFirstInContainer = isFirst_;
  renderer_.IsLastInContainer = isLast_;
}

void RendererBase::ChildrenWriter::Write(int from, int to) {
  for (int i = from; i < to; ++i) {
    // The flags follow the position in the whole container, not in the range: with three children,
    // Write(0, 2) marks none as last, and Write(2, 3) marks the third.
    renderer_.IsFirstInContainer = i == 0;
    renderer_.IsLastInContainer = i + 1 == container_.Count();
    renderer_.Write(container_.Children()[static_cast<std::size_t>(i)]);
  }
}

void RendererBase::WriteChildren(ContainerBlock* container) {
  if (container == nullptr) return;
  ChildrenWriter children(*this, *container);
  children.Write(0, container->Count());
  children.End();
}

void RendererBase::WriteChildren(ContainerInline* container) {
  if (container == nullptr) return;
  ThrowHelper::CheckDepthLimit(ChildrenDepth++);
  ContainerFlagsGuard flags(*this);
  bool isFirst = true;
  // The next sibling is read again after the child is written, so the child must still be linked
  // then.
  for (Syntax::Inlines::Inline* child = container->FirstChild(); child != nullptr;
       child = child->NextSibling()) {
    IsFirstInContainer = isFirst;
    IsLastInContainer = child->NextSibling() == nullptr;
    Write(child);
    isFirst = false;
  }
  --ChildrenDepth;
}

}  // namespace Zarodor::Renderers
