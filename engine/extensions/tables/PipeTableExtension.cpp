/*
 * Registers the table parsers with the builder and the matching HTML output with the renderer,
 * through two separate Setup overloads.
 */
#include "engine/extensions/tables/PipeTableExtension.h"

#include <memory>

#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/tables/HtmlTableRenderer.h"
#include "engine/extensions/tables/PipeTableBlockParser.h"
#include "engine/extensions/tables/PipeTableParser.h"
#include "engine/extensions/tables/Table.h"
#include "engine/parsers/inlines/EmphasisInlineParser.h"
#include "engine/parsers/inlines/LineBreakInlineParser.h"

namespace Zarodor::Extensions::Tables {

void PipeTableExtension::Setup(MarkdownPipelineBuilder& pipeline) {
  Table::RegisterCapabilities();
  pipeline.PreciseSourceLocation = true;
  pipeline.BlockParsers.InsertIfNotAlready<PipeTableBlockParser>(0);
  auto* lineBreakParser =
      pipeline.InlineParsers.FindExact<Parsers::Inlines::LineBreakInlineParser>();
  // Post-processors placed after the pipe parser run on each cell separately, so emphasis must
  // follow it to pair up within a cell. The parser copies Options when it is made: later changes
  // to them do not reach it.
  if (!pipeline.InlineParsers.Contains<PipeTableParser>()) {
    pipeline.InlineParsers.InsertBefore<Parsers::Inlines::EmphasisInlineParser>(
        std::make_unique<PipeTableParser>(lineBreakParser, &Options));
  }
}

void PipeTableExtension::Setup(MarkdownPipeline&, Renderers::IMarkdownRenderer& renderer) {
  HtmlTableRenderer::AddTo(renderer);
}

}  // namespace Zarodor::Extensions::Tables
