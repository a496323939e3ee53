/*
 * Hooks grid tables into a pipeline: a block parser on the building side and the table renderer on
 * the output side.
 */
#include "engine/extensions/tables/GridTableExtension.h"

#include <memory>

#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/tables/GridTableParser.h"
#include "engine/extensions/tables/HtmlTableRenderer.h"
#include "engine/extensions/tables/Table.h"

namespace Zarodor::Extensions::Tables {

void GridTableExtension::Setup(MarkdownPipelineBuilder& pipeline) {
  Table::RegisterCapabilities();
  // Index 0 puts it ahead of a list parser, for which a '+' can be a bullet.
  pipeline.BlockParsers.InsertIfNotAlready<GridTableParser>(0);
}

void GridTableExtension::Setup(MarkdownPipeline&, Renderers::IMarkdownRenderer& renderer) {
  HtmlTableRenderer::AddTo(renderer);
}

}  // namespace Zarodor::Extensions::Tables
