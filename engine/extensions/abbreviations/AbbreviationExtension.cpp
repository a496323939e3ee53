/*
 * Sets abbreviations up in two steps: the pipeline builder gets the parser of definition lines,
 * and an HTML renderer gets the writer of occurrences. Finding labels in running text is not set
 * up here: the parser subscribes that for a document at its first definition line.
 */
#include "engine/extensions/abbreviations/AbbreviationExtension.h"

#include <memory>

#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/abbreviations/AbbreviationParser.h"
#include "engine/extensions/abbreviations/HtmlAbbreviationRenderer.h"
#include "engine/renderers/HtmlRenderer.h"
#include "engine/renderers/RendererType.h"
#include "engine/syntax/NodeCapabilities.h"

namespace Zarodor::Extensions::Abbreviations {

void AbbreviationExtension::Setup(MarkdownPipelineBuilder& pipeline) {
  pipeline.BlockParsers.AddIfNotAlready<AbbreviationParser>();
  Syntax::NodeCapability<Syntax::Capabilities::IdText>::Register<AbbreviationInline>(
      [](Renderers::HtmlRenderer& renderer, Syntax::Inlines::Inline& inl) {
        // The cast holds because this function is registered for `AbbreviationInline` nodes alone.
        HtmlAbbreviationRenderer::WriteLabel(renderer, static_cast<AbbreviationInline&>(inl));
      });
}

void AbbreviationExtension::Setup(MarkdownPipeline& /*pipeline*/,
                                  Renderers::IMarkdownRenderer& renderer) {
  // Only the plain HTML renderer: other renderers bring their own output.
  if (Renderers::AsExactly<Renderers::HtmlRenderer>(renderer) == nullptr) return;
  auto& renderers = renderer.ObjectRenderers();
  renderers.InsertIfNotAlready<HtmlAbbreviationRenderer>(0);
}

}  // namespace Zarodor::Extensions::Abbreviations
