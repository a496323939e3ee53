#include "engine/extensions/definitionlists/DefinitionListExtension.h"

#include <memory>
#include <typeinfo>

#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/definitionlists/DefinitionListParser.h"
#include "engine/extensions/definitionlists/HtmlDefinitionListRenderer.h"
#include "engine/renderers/HtmlRenderer.h"

namespace Zarodor::Extensions::DefinitionLists {

void DefinitionListExtension::Setup(MarkdownPipelineBuilder& pipeline) {
  if (!pipeline.BlockParsers.Contains<DefinitionListParser>()) {
    pipeline.BlockParsers.Insert(0, std::make_unique<DefinitionListParser>());
  }
}

void DefinitionListExtension::Setup(MarkdownPipeline&, Renderers::IMarkdownRenderer& renderer) {
  if (typeid(renderer) != typeid(Renderers::HtmlRenderer)) return;
  auto& renderers = renderer.ObjectRenderers();
  if (!renderers.Contains<HtmlDefinitionListRenderer>()) {
    renderers.Insert(0, std::make_unique<HtmlDefinitionListRenderer>());
  }
}

}  // namespace Zarodor::Extensions::DefinitionLists
