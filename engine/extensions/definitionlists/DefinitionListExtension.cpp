#include "engine/extensions/definitionlists/DefinitionListExtension.h"

#include <memory>

#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/definitionlists/DefinitionListParser.h"
#include "engine/extensions/definitionlists/HtmlDefinitionListRenderer.h"
#include "engine/renderers/HtmlRenderer.h"
#include "engine/renderers/RendererType.h"

namespace Zarodor::Extensions::DefinitionLists {

void DefinitionListExtension::Setup(MarkdownPipelineBuilder& pipeline) {
  if (!pipeline.BlockParsers.Contains<DefinitionListParser>()) {
    pipeline.BlockParsers.Insert(0, std::make_unique<DefinitionListParser>());
  }
}

void DefinitionListExtension::Setup(MarkdownPipeline&, Renderers::IMarkdownRenderer& renderer) {
  if (Renderers::AsExactly<Renderers::HtmlRenderer>(renderer) == nullptr) return;
  auto& renderers = renderer.ObjectRenderers();
  if (!renderers.Contains<HtmlDefinitionListRenderer>()) {
    renderers.Insert(0, std::make_unique<HtmlDefinitionListRenderer>());
  }
}

}  // namespace Zarodor::Extensions::DefinitionLists
