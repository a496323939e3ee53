#pragma once

#include "engine/IMarkdownExtension.h"

namespace Zarodor::Extensions::Mathematics {

/// Mathematics: TeX-style formulas kept out of Markdown processing and written where
/// client-side typesetters look for them, "$$" blocks in a `div` between "\[" and "\]",
/// '$' or "$$" inline formulas in a `span` between "\(" and "\)", both of class "math".
///
/// Files: MathExtension, MathBlock, MathInline, MathBlockParser, MathInlineParser,
/// HtmlMathBlockRenderer, HtmlMathInlineRenderer. A formula in a heading gives its content to the
/// heading's id: it registers that as its `Syntax::Capabilities::IdText`, and includes no other
/// family.
class MathExtension : public IMarkdownExtension {
 public:
  /// Puts the inline parser, then the block parser, first in their lists (unless present), and
  /// registers the id text of inline formulas.
  void Setup(MarkdownPipelineBuilder& pipeline) override;
  /// For an HTML renderer: the inline renderer, then the block renderer, first in the list
  /// (unless present), so the block renderer stands before the code block renderer.
  void Setup(MarkdownPipeline& pipeline, Renderers::IMarkdownRenderer& renderer) override;
  /// Its nodes live no longer than their top-level block.
  bool AllowsStagedRendering() const noexcept override { return true; }
};

}  // namespace Zarodor::Extensions::Mathematics
