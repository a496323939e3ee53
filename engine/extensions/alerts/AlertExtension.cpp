/*
 * Hooks alerts into a pipeline: one Setup adds the parser that recognises markers, the other the
 * renderer for the resulting blocks. Each returns early when its part is already registered.
 */
#include "engine/extensions/alerts/AlertExtension.h"

#include <memory>

#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/alerts/AlertInlineParser.h"
#include "engine/parsers/inlines/LinkInlineParser.h"
#include "engine/renderers/html/QuoteBlockRenderer.h"

namespace Zarodor::Extensions::Alerts {

void AlertExtension::Setup(MarkdownPipelineBuilder& pipeline) {
  if (pipeline.InlineParsers.Contains<AlertInlineParser>()) return;
  // A '[' can also open a link, so the marker must be tried first.
  pipeline.InlineParsers.InsertBefore<Parsers::Inlines::LinkInlineParser>(
      std::make_unique<AlertInlineParser>());
}

void AlertExtension::Setup(MarkdownPipeline& /*pipeline*/, Renderers::IMarkdownRenderer& renderer) {
  auto& renderers = renderer.ObjectRenderers();
  // A renderer that is already present keeps its own RenderKind.
  if (renderers.FindExact<AlertBlockRenderer>() != nullptr) return;
  auto alertRenderer = std::make_unique<AlertBlockRenderer>();
  alertRenderer->RenderKind =
      RenderKind ? RenderKind : AlertBlockRenderer::DefaultRenderKindDelegate();
  renderers.InsertBefore<Renderers::Html::QuoteBlockRenderer>(std::move(alertRenderer));
}

}  // namespace Zarodor::Extensions::Alerts
