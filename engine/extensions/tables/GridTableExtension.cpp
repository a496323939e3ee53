#include "engine/extensions/tables/GridTableExtension.h"

#include <memory>

#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/tables/GridTableParser.h"
#include "engine/extensions/tables/HtmlTableRenderer.h"

namespace Zarodor::Extensions::Tables {

void GridTableExtension::Setup(MarkdownPipelineBuilder& pipeline) {
  if (!pipeline.BlockParsers.Contains<GridTableParser>()) {
    pipeline.BlockParsers.Insert(0, std::make_unique<GridTableParser>());
  }
}

void GridTableExtension::Setup(MarkdownPipeline&, Renderers::IMarkdownRenderer& renderer) {
  HtmlTableRenderer::AddTo(renderer);
}

}  // namespace Zarodor::Extensions::Tables
