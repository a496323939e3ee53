#include "engine/extensions/figures/FigureExtension.h"

#include <memory>

#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/figures/Figure.h"
#include "engine/extensions/figures/FigureBlockParser.h"
#include "engine/extensions/figures/FigureCaption.h"
#include "engine/extensions/figures/HtmlFigureCaptionRenderer.h"
#include "engine/extensions/figures/HtmlFigureRenderer.h"
#include "engine/renderers/HtmlRenderer.h"
#include "engine/renderers/RendererType.h"
#include "engine/syntax/NodeCapabilities.h"

namespace Zarodor::Extensions::Figures {

void FigureExtension::Setup(MarkdownPipelineBuilder& pipeline) {
  using Syntax::Capabilities::BlockRole;
  Syntax::NodeCapability<Syntax::Capabilities::Role>::Register<Figure>(BlockRole::Figure);
  Syntax::NodeCapability<Syntax::Capabilities::Role>::Register<FigureCaption>(
      BlockRole::FigureCaption);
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
