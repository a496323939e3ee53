#pragma once

#include "engine/IMarkdownExtension.h"

namespace Zarodor::Extensions::Yaml {

/// YAML front matter: a block of metadata at the very start of a document, between a "---" line
/// and a "---" or "..." line, kept in the tree and left out of the HTML. Its text is not read
/// as YAML.
///
/// Files: YamlFrontMatterExtension, YamlFrontMatterParser, YamlFrontMatterBlock (the node),
/// YamlFrontMatterHtmlRenderer, YamlFrontMatterRoundtripRenderer.
class YamlFrontMatterExtension : public IMarkdownExtension {
 public:
  /// Inserts a `YamlFrontMatterParser` before the thematic-break parser (once), so it sees a
  /// first "---" line before that parser does.
  void Setup(MarkdownPipelineBuilder& pipeline) override;

  /// Puts the HTML renderer before the HTML code-block renderer and the round-trip one before
  /// the round-trip code-block renderer, each once and only where its anchor is present.
  void Setup(MarkdownPipeline& pipeline, Renderers::IMarkdownRenderer& renderer) override;
  /// A leaf without inlines that renders nothing.
  bool AllowsStagedRendering() const noexcept override { return true; }
};

}  // namespace Zarodor::Extensions::Yaml
