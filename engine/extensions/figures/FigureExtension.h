#pragma once

#include "engine/IMarkdownExtension.h"

namespace Zarodor::Extensions::Figures {

/// Figures: blocks fenced by lines of three or more '^', with optional captions on the fences.
///
/// Files: FigureExtension, Figure and FigureCaption (the nodes), FigureBlockParser,
/// HtmlFigureRenderer, HtmlFigureCaptionRenderer. Reads the footers family's parser type (one
/// way: footers knows nothing of figures) to stay in front of the footer parser.
class FigureExtension : public IMarkdownExtension {
 public:
  /// Adds the figure parser unless one is present: just before the first footer parser, else
  /// at the front.
  void Setup(MarkdownPipelineBuilder& pipeline) override;
  /// For an HTML renderer: appends the figure and caption renderers, each unless present.
  void Setup(MarkdownPipeline& pipeline, Renderers::IMarkdownRenderer& renderer) override;
};

}  // namespace Zarodor::Extensions::Figures
