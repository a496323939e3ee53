#pragma once

#include <cstdint>

#include "engine/IMarkdownExtension.h"
#include "engine/helpers/StringSlice.h"

namespace Zarodor::Renderers {
class HtmlRenderer;
}  // namespace Zarodor::Renderers

namespace Zarodor::Syntax {
class Block;
class MarkdownDocument;
}  // namespace Zarodor::Syntax

namespace Zarodor::Extensions::Bootstrap {

/// Bootstrap classes: after each parse, images get "img-fluid", tables "table", block quotes
/// "blockquote", figures "figure" and their captions "figure-caption"; alerts get "alert", a
/// class for their kind and role="alert", and render without their title.
///
/// Tables, figures and their captions are known by the roles their families register
/// (`Syntax::Capabilities::BlockRole`), not by their types. Alerts are the one family it
/// includes (AlertBlock, AlertBlockRenderer), as it extends that family rather than asking about
/// it: it reads an alert's kind to pick its class and sets the alert renderer's `RenderKind`,
/// adding that renderer when there is none.
///
/// Files: BootstrapExtension.
class BootstrapExtension : public IMarkdownExtension {
 public:
  /// Subscribes the class marking of each top-level block to the builder's document-processed
  /// event (once).
  void Setup(MarkdownPipelineBuilder& pipeline) override;

  /// For an `HtmlRenderer` (exactly that type): alerts render without their title; an alert
  /// renderer is put before the quote renderer when there is none.
  void Setup(MarkdownPipeline& pipeline, Renderers::IMarkdownRenderer& renderer) override;

  /// Adds the Bootstrap classes to the document's nodes: `MarkTopLevelBlock` on each top-level
  /// block.
  static void PipelineOnDocumentProcessed(Syntax::MarkdownDocument& document);

  /// Adds the Bootstrap classes to `block` and the nodes below it. A node's classes depend on
  /// that node alone (an alert's on its own paragraphs), so each top-level block is marked on
  /// its own, just before the staged road writes it.
  static void MarkTopLevelBlock(Syntax::Block& block, Syntax::MarkdownDocument& document);

  /// The conversion may write each top-level block once it is marked.
  bool AllowsStagedRendering() const noexcept override { return true; }

  /// The alert title writer that writes nothing.
  static void SkipAlertTitle(Renderers::HtmlRenderer& renderer, const Helpers::StringSlice& kind);

 private:
  std::uint64_t documentProcessedToken_ = 0;
};

}  // namespace Zarodor::Extensions::Bootstrap
