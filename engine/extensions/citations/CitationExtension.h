#pragma once

#include <optional>
#include <string_view>

#include "engine/IMarkdownExtension.h"
#include "engine/renderers/html/inlines/EmphasisInlineRenderer.h"

namespace Zarodor::Extensions::Citations {

/// Citations: two double quotes on each side of a text (""Book"") make a cite element, as a
/// delimiter of the core emphasis parser and an element chosen by the core emphasis renderer.
///
/// Files: CitationExtension.
class CitationExtension : public IMarkdownExtension {
 public:
  /// Appends a descriptor for '"' (two, not within words) unless the emphasis parser has one
  /// (nothing without an emphasis parser).
  void Setup(MarkdownPipelineBuilder& pipeline) override;

  /// Puts this family's element choice in front of the emphasis renderer's.
  void Setup(MarkdownPipeline& pipeline, Renderers::IMarkdownRenderer& renderer) override;
  /// Its nodes live no longer than their top-level block.
  bool AllowsStagedRendering() const noexcept override { return true; }

  /// "cite" for two double quotes, none otherwise.
  static std::optional<std::string_view> GetTag(const Syntax::Inlines::EmphasisInline& emphasis);

  /// `GetTag`, or when it gives none, what `fallback` gives.
  static std::optional<std::string_view> GetTagWithFallback(
      const Syntax::Inlines::EmphasisInline& emphasis,
      const Renderers::Html::Inlines::EmphasisInlineRenderer::GetTagDelegate& fallback);
};

}  // namespace Zarodor::Extensions::Citations
