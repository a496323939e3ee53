#pragma once

#include "engine/IMarkdownExtension.h"

namespace Zarodor::Extensions::DefinitionLists {

/// Definition lists: paragraph lines as terms, marker lines (':' or '~') opening definitions.
///
/// Files: DefinitionListExtension, DefinitionList, DefinitionItem and DefinitionTerm (the
/// nodes), DefinitionListParser, HtmlDefinitionListRenderer (which writes items and terms too).
class DefinitionListExtension : public IMarkdownExtension {
 public:
  /// Puts the definition list parser at the front unless one is present. Registers the roles
  /// `BlockRole::DefinitionList`, `DefinitionItem` and `DefinitionTerm` of its blocks.
  void Setup(MarkdownPipelineBuilder& pipeline) override;
  /// For an HTML renderer: puts the definition list renderer at the front unless one is present.
  void Setup(MarkdownPipeline& pipeline, Renderers::IMarkdownRenderer& renderer) override;
  /// Its nodes live no longer than their top-level block.
  bool AllowsStagedRendering() const noexcept override { return true; }
};

}  // namespace Zarodor::Extensions::DefinitionLists
