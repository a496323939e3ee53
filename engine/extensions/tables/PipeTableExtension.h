#pragma once

#include "engine/IMarkdownExtension.h"
#include "engine/extensions/tables/PipeTableOptions.h"

namespace Zarodor::Extensions::Tables {

/// The tables family: pipe tables and grid tables, both built as `Table`s and written by one
/// `HtmlTableRenderer`.
///
/// Files (engine/extensions/tables/): PipeTableExtension, PipeTableOptions,
/// PipeTableBlockParser, PipeTableParser, PipeTableDelimiterInline, TableHelper (pipe tables);
/// GridTableExtension, GridTableParser, GridTableState (grid tables); Table, TableRow,
/// TableCell, TableColumnDefinition, TableColumnAlign (the model); HtmlTableRenderer.
class PipeTableExtension : public IMarkdownExtension {
 public:
  explicit PipeTableExtension(const PipeTableOptions* options = nullptr)
      : Options(options != nullptr ? *options : PipeTableOptions()) {}

  PipeTableOptions Options;

  /// Turns on precise source positions, puts the separator-line block parser first and the
  /// pipe parser before the emphasis parser (each unless present). Without a line-break parser
  /// the pipe parser raises ArgumentNullException "lineBreakParser". Registers the tables'
  /// capabilities (`Table::RegisterCapabilities`).
  void Setup(MarkdownPipelineBuilder& pipeline) override;
  /// Adds the table renderer to an HTML renderer that has none.
  void Setup(MarkdownPipeline& pipeline, Renderers::IMarkdownRenderer& renderer) override;
  /// Its nodes live no longer than their top-level block. A table placed after its paragraph at its
  /// container's end waits for that end.
  bool AllowsStagedRendering() const noexcept override { return true; }
};

}  // namespace Zarodor::Extensions::Tables
