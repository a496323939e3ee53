#pragma once

#include "engine/IMarkdownExtension.h"

namespace Zarodor::Extensions::Figures {

/// Figures: blocks fenced by lines of three or more '^', with optional captions on the fences.
///
/// Files: FigureExtension, Figure and FigureCaption (the nodes), FigureBlockParser,
/// HtmlFigureRenderer, HtmlFigureCaptionRenderer. Both this family and footers open at '^'; the
/// figure parser always stays in front (the footers family reads this one's parser type).
class FigureExtension : public IMarkdownExtension {
 public:
  /// Adds the figure parser at the front unless one is present. Registers the roles
  /// `BlockRole::Figure` and `BlockRole::FigureCaption` of its blocks.
  void Setup(MarkdownPipelineBuilder& pipeline) override;
  /// For an HTML renderer: appends the figure and caption renderers, each unless present.
  void Setup(MarkdownPipeline& pipeline, Renderers::IMarkdownRenderer& renderer) override;
  /// Its nodes live no longer than their top-level block.
  bool AllowsStagedRendering() const noexcept override { return true; }
};

}  // namespace Zarodor::Extensions::Figures
