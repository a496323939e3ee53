#pragma once

#include "engine/IMarkdownExtension.h"

namespace Zarodor::Extensions::Diagrams {

/// Diagrams: fenced code blocks of the "mermaid" and "nomnoml" languages are written as plain
/// elements (a pre and a div) holding the raw lines, for a page script to draw. Configures the
/// core code block renderer; adds no parser or node.
///
/// Files: DiagramExtension.
class DiagramExtension : public IMarkdownExtension {
 public:
  /// Nothing to set up for parsing.
  void Setup(MarkdownPipelineBuilder& pipeline) override;

  /// Registers "mermaid" as a pre element and "nomnoml" as a div with the code block renderer.
  void Setup(MarkdownPipeline& pipeline, Renderers::IMarkdownRenderer& renderer) override;
  /// Its nodes live no longer than their top-level block.
  bool AllowsStagedRendering() const noexcept override { return true; }
};

}  // namespace Zarodor::Extensions::Diagrams
