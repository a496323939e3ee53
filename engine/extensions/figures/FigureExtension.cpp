#include "engine/extensions/figures/FigureExtension.h"

#include <memory>

#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/figures/FigureBlockParser.h"
#include "engine/extensions/figures/HtmlFigureCaptionRenderer.h"
#include "engine/extensions/figures/HtmlFigureRenderer.h"
#include "engine/renderers/HtmlRenderer.h"
#include "engine/renderers/RendererType.h"

namespace Zarodor::Extensions::Figures {

void FigureExtension::Setup(MarkdownPipelineBuilder& pipeline) {
  // At the front, so a footer parser already present ends up behind it; a footer parser set up
  // later places itself just after this one.
  pipeline.BlockParsers.InsertIfNotAlready<FigureBlockParser>(0);
}

void FigureExtension::Setup(MarkdownPipeline&, Renderers::IMarkdownRenderer& renderer) {
  if (Renderers::AsExactly<Renderers::HtmlRenderer>(renderer) == nullptr) return;
  auto& renderers = renderer.ObjectRenderers();
  renderers.AddIfNotAlready<HtmlFigureRenderer>();
  renderers.AddIfNotAlready<HtmlFigureCaptionRenderer>();
}

}  // namespace Zarodor::Extensions::Figures
