#include "engine/extensions/figures/FigureExtension.h"

#include <memory>
#include <typeinfo>

#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/figures/FigureBlockParser.h"
#include "engine/extensions/figures/HtmlFigureCaptionRenderer.h"
#include "engine/extensions/figures/HtmlFigureRenderer.h"
#include "engine/extensions/footers/FooterBlockParser.h"
#include "engine/renderers/HtmlRenderer.h"

namespace Zarodor::Extensions::Figures {

void FigureExtension::Setup(MarkdownPipelineBuilder& pipeline) {
  auto& parsers = pipeline.BlockParsers;
  if (parsers.Contains<FigureBlockParser>()) return;
  auto parser = std::make_unique<FigureBlockParser>();
  if (!parsers.InsertBefore<Footers::FooterBlockParser>(std::move(parser))) {
    parsers.Insert(0, std::move(parser));
  }
}

void FigureExtension::Setup(MarkdownPipeline&, Renderers::IMarkdownRenderer& renderer) {
  if (typeid(renderer) != typeid(Renderers::HtmlRenderer)) return;
  auto& renderers = renderer.ObjectRenderers();
  if (!renderers.Contains<HtmlFigureRenderer>()) {
    renderers.Add(std::make_unique<HtmlFigureRenderer>());
  }
  if (!renderers.Contains<HtmlFigureCaptionRenderer>()) {
    renderers.Add(std::make_unique<HtmlFigureCaptionRenderer>());
  }
}

}  // namespace Zarodor::Extensions::Figures
