#pragma once

#include "engine/IMarkdownExtension.h"

namespace Zarodor::Extensions::Footers {

/// Footers: runs of lines starting with "^^", written as a footer element.
///
/// Files: FooterExtension (with its small renderer, HtmlFooterBlockRenderer), FooterBlock (the
/// node), FooterBlockParser.
/// It extends the figures family, the one family it includes (one way: figures knows nothing of
/// footers): both open at '^', and a line of three carets is a figure fence before it is a
/// footer, so its parser is placed by the figure parser's type, just after it.
class FooterExtension : public IMarkdownExtension {
 public:
  /// Adds the footer parser unless one is present: just after the first figure parser, else at
  /// the front.
  void Setup(MarkdownPipelineBuilder& pipeline) override;
  /// For an HTML renderer: appends the footer renderer unless one is present.
  void Setup(MarkdownPipeline& pipeline, Renderers::IMarkdownRenderer& renderer) override;
  /// Its nodes live no longer than their top-level block.
  bool AllowsStagedRendering() const noexcept override { return true; }
};

}  // namespace Zarodor::Extensions::Footers
