#pragma once

#include <optional>
#include <string_view>

#include "engine/IMarkdownExtension.h"
#include "engine/extensions/emphasisextras/EmphasisExtraOptions.h"
#include "engine/renderers/html/inlines/EmphasisInlineRenderer.h"

namespace Zarodor::Extensions::EmphasisExtras {

/// Emphasis extras: strikethrough ("~~"), subscript ("~"), superscript ("^"), inserted ("++")
/// and marked ("==") text, as delimiters of the core emphasis parser and elements chosen by the
/// core emphasis renderer. Its one parser, put before the emphasis parser with the '+' kind,
/// keeps the "++" of code-like prose (`C(++)`, `++i and i++`) as text, with a node maker of the
/// emphasis parser for its insertions; no node of its own.
///
/// Files: EmphasisExtraOptions, CodeLikePlusParser, CodeLikePairs, EmphasisExtraExtension.
class EmphasisExtraExtension : public IMarkdownExtension {
 public:
  explicit EmphasisExtraExtension(EmphasisExtraOptions options = EmphasisExtraOptions::Default)
      : Options(options) {}

  /// The kinds added.
  EmphasisExtraOptions Options;

  /// Appends the descriptors the options need and the emphasis parser lacks (none without an
  /// emphasis parser); descriptors already there stay as they are.
  void Setup(MarkdownPipelineBuilder& pipeline) override;

  /// Puts this family's element choice in front of the emphasis renderer's.
  void Setup(MarkdownPipeline& pipeline, Renderers::IMarkdownRenderer& renderer) override;
  /// Its nodes live no longer than their top-level block.
  bool AllowsStagedRendering() const noexcept override { return true; }

  /// "del" for two '~' ("sub" for one), "sup" for '^', "ins" for '+', "mark" for '='; none for
  /// any other character.
  std::optional<std::string_view> GetTag(const Syntax::Inlines::EmphasisInline& emphasis) const;

  /// `GetTag`, or when it gives none, what `fallback` gives.
  std::optional<std::string_view> GetTagWithFallback(
      const Syntax::Inlines::EmphasisInline& emphasis,
      const Renderers::Html::Inlines::EmphasisInlineRenderer::GetTagDelegate& fallback) const;
};

}  // namespace Zarodor::Extensions::EmphasisExtras
