#pragma once

#include <functional>
#include <typeinfo>
#include <vector>

#include "engine/renderers/IMarkdownObjectRenderer.h"
#include "engine/renderers/RendererBase.h"
#include "engine/syntax/MarkdownObject.h"
#include "engine/syntax/TypeTest.h"

namespace Zarodor::Renderers {

/// Typed base of the object renderers: writes TObject nodes (and nodes of its subclasses) for a
/// TRenderer. Try-writers that extensions add run first; the first that returns true writes the
/// node instead of the renderer's own output.
template <class TRenderer, class TObject>
class MarkdownObjectRenderer : public IMarkdownObjectRenderer {
 public:
  using TryWriteDelegate = std::function<bool(TRenderer&, TObject&)>;

  /// True for nodes that are a TObject. A TObject node offered by a renderer that is not a
  /// TRenderer is an invalid-cast error (std::bad_cast): this object renderer was put into the
  /// wrong kind of renderer.
  bool Accept(RendererBase& renderer, const Syntax::MarkdownObject& node) const override {
    if (!Syntax::Is<TObject>(node)) return false;
    if (dynamic_cast<TRenderer*>(&renderer) == nullptr) throw std::bad_cast();
    return true;
  }

  /// Runs the try-writers, then, unless one of them wrote the node, the typed `Write`. The
  /// renderer dispatch calls it only for a (renderer, node) pair this object renderer accepted.
  void Write(RendererBase& renderer, Syntax::MarkdownObject& node) override {
    auto& typedRenderer = static_cast<TRenderer&>(renderer);
    auto& typedNode = static_cast<TObject&>(node);
    if (!tryWriters_.empty() && TryWrite(typedRenderer, typedNode)) return;
    Write(typedRenderer, typedNode);
  }

  /// Calls the try-writers in order; true at the first that returns true.
  bool TryWrite(TRenderer& renderer, TObject& node) {
    for (const auto& tryWriter : tryWriters_) {
      if (tryWriter && tryWriter(renderer, node)) return true;
    }
    return false;
  }

  /// The try-writers, in the order they are tried.
  std::vector<TryWriteDelegate>& TryWriters() noexcept { return tryWriters_; }

  /// The renderer's own output for `node`.
  virtual void Write(TRenderer& renderer, TObject& node) = 0;

 protected:
  /// For `GetWriteFunction` of an object renderer class TSelf built on this one: a function that
  /// runs the try-writers, then TSelf's own typed `Write` without a virtual call. Only when
  /// `self` is exactly a TSelf: a class built on TSelf may override `Write`, so it keeps the
  /// default.
  template <class TSelf>
  static IMarkdownObjectRenderer::WriteFunction OwnWriteFunction(const TSelf& self) noexcept {
    if (typeid(self) != typeid(TSelf)) return self.IMarkdownObjectRenderer::GetWriteFunction();
    return &WriteAsOwn<TSelf>;
  }

 private:
  // Flattened: TSelf's `Write` (normally defined in the same file as the function that takes
  // this one's address) becomes its body, so a node costs one indirect call.
  template <class TSelf>
  [[gnu::flatten]] static void WriteAsOwn(IMarkdownObjectRenderer& self, RendererBase& renderer,
                                          Syntax::MarkdownObject& node) {
    auto& own = static_cast<TSelf&>(self);
    auto& typedRenderer = static_cast<TRenderer&>(renderer);
    auto& typedNode = static_cast<TObject&>(node);
    if (!own.TryWriters().empty() && own.TryWrite(typedRenderer, typedNode)) return;
    own.TSelf::Write(typedRenderer, typedNode);
  }

  std::vector<TryWriteDelegate> tryWriters_;
};

}  // namespace Zarodor::Renderers
