#pragma once

#include "engine/IMarkdownExtension.h"

namespace Zarodor::Parsers {
class InlineProcessor;
}  // namespace Zarodor::Parsers

namespace Zarodor::Syntax::Inlines {
class EmphasisInline;
}  // namespace Zarodor::Syntax::Inlines

namespace Zarodor::Extensions::CustomContainers {

/// Custom containers: a generic wrapper element. Blocks fenced by ":::" lines become a `div`
/// whose class is the word after the opening fence and whose first paragraph is the title
/// that follows the word; text between "::" pairs becomes a `span` (a kind of emphasis).
///
/// Files: CustomContainerExtension (with its small title renderer,
/// HtmlCustomContainerTitleRenderer), CustomContainer, CustomContainerTitle,
/// CustomContainerInline, CustomContainerParser, HtmlCustomContainerRenderer,
/// HtmlCustomContainerInlineRenderer.
class CustomContainerExtension : public IMarkdownExtension {
 public:
  /// Puts the container parser first (unless present) and teaches the emphasis parser the ':'
  /// delimiter (exactly two, also within words) with the span as its node.
  void Setup(MarkdownPipelineBuilder& pipeline) override;
  /// For an HTML renderer: the container renderer, then the span renderer, first in the list
  /// (unless present), so the span renderer stands before the emphasis renderer; the title
  /// renderer at the end.
  void Setup(MarkdownPipeline& pipeline, Renderers::IMarkdownRenderer& renderer) override;
  /// Its nodes live no longer than their top-level block.
  bool AllowsStagedRendering() const noexcept override { return true; }

  /// The emphasis node for a pairing of two ':', else null (another creator or plain emphasis
  /// takes it).
  static Syntax::Inlines::EmphasisInline* CreateContainerInline(Parsers::InlineProcessor& processor,
                                                                char delimiterChar,
                                                                int delimiterCount);
};

}  // namespace Zarodor::Extensions::CustomContainers
