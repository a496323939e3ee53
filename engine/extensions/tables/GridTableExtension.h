#pragma once

#include "engine/IMarkdownExtension.h"

namespace Zarodor::Extensions::Tables {

/// Grid tables (see `PipeTableExtension` for the family's files).
class GridTableExtension : public IMarkdownExtension {
 public:
  /// Puts a `GridTableParser` first among the block parsers unless one is present. Registers the
  /// tables' capabilities (`Table::RegisterCapabilities`).
  void Setup(MarkdownPipelineBuilder& pipeline) override;
  /// Adds the table renderer to an HTML renderer that has none.
  void Setup(MarkdownPipeline& pipeline, Renderers::IMarkdownRenderer& renderer) override;
  /// Its nodes live no longer than their top-level block.
  bool AllowsStagedRendering() const noexcept override { return true; }
};

}  // namespace Zarodor::Extensions::Tables
