/*
 * Connects definition lists to a pipeline in two steps: the builder overload registers the node
 * roles and the block parser, and the renderer overload adds the HTML output. Both insertions
 * leave an existing entry in place, so running a setup again adds no second one.
 */
#include "engine/extensions/definitionlists/DefinitionListExtension.h"

#include <memory>

#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/definitionlists/DefinitionItem.h"
#include "engine/extensions/definitionlists/DefinitionList.h"
#include "engine/extensions/definitionlists/DefinitionListParser.h"
#include "engine/extensions/definitionlists/DefinitionTerm.h"
#include "engine/extensions/definitionlists/HtmlDefinitionListRenderer.h"
#include "engine/renderers/HtmlRenderer.h"
#include "engine/renderers/RendererType.h"
#include "engine/syntax/NodeCapabilities.h"

namespace Zarodor::Extensions::DefinitionLists {

void DefinitionListExtension::Setup(MarkdownPipelineBuilder& pipeline) {
  using Syntax::Capabilities::BlockRole;
  Syntax::NodeCapability<Syntax::Capabilities::Role>::Register<DefinitionList>(
      BlockRole::DefinitionList);
  Syntax::NodeCapability<Syntax::Capabilities::Role>::Register<DefinitionItem>(
      BlockRole::DefinitionItem);
  Syntax::NodeCapability<Syntax::Capabilities::Role>::Register<DefinitionTerm>(
      BlockRole::DefinitionTerm);
  pipeline.BlockParsers.InsertIfNotAlready<DefinitionListParser>(0);
}

void DefinitionListExtension::Setup(MarkdownPipeline&, Renderers::IMarkdownRenderer& renderer) {
  // A renderer that fails this test is left as it is, without an error, and gets no definition
  // list output from here.
  if (Renderers::AsExactly<Renderers::HtmlRenderer>(renderer) == nullptr) return;
  auto& renderers = renderer.ObjectRenderers();
  renderers.InsertIfNotAlready<HtmlDefinitionListRenderer>(0);
}

}  // namespace Zarodor::Extensions::DefinitionLists
