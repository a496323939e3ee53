#pragma once

#include "engine/helpers/PipelineMemory.h"

namespace Zarodor::Syntax {
class MarkdownObject;
}  // namespace Zarodor::Syntax

namespace Zarodor::Renderers {

class RendererBase;

/// An object renderer: writes the nodes of one class (and its subclasses) for one kind of
/// renderer. A renderer holds them in priority order and asks each, once per node type, whether
/// it accepts that type.
class IMarkdownObjectRenderer : public Helpers::PipelineObject {
 public:
  /// A plain function that writes `node` exactly as `self.Write(renderer, node)` would.
  using WriteFunction = void (*)(IMarkdownObjectRenderer& self, RendererBase& renderer,
                                 Syntax::MarkdownObject& node);

  virtual ~IMarkdownObjectRenderer() = default;

  /// Whether this object renderer writes nodes of `node`'s dynamic type for `renderer`. The
  /// answer depends only on that type, so the renderer caches it per type.
  virtual bool Accept(RendererBase& renderer, const Syntax::MarkdownObject& node) const = 0;

  /// Writes `node`, which must be of a type this object renderer accepted for `renderer`.
  virtual void Write(RendererBase& renderer, Syntax::MarkdownObject& node) = 0;

  /// The function the renderer calls for each node this object renderer writes, asked once
  /// when the renderer caches its choice for a type. The default calls `Write`; an object
  /// renderer may give one that goes straight to its own output, saving a virtual call per node.
  virtual WriteFunction GetWriteFunction() const noexcept { return &CallWrite; }

 private:
  static void CallWrite(IMarkdownObjectRenderer& self, RendererBase& renderer,
                        Syntax::MarkdownObject& node) {
    self.Write(renderer, node);
  }
};

}  // namespace Zarodor::Renderers
