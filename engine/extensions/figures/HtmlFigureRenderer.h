#pragma once

#include "engine/extensions/figures/Figure.h"
#include "engine/renderers/html/HtmlObjectRenderer.h"

namespace Zarodor::Extensions::Figures {

/// Writes a figure element around the figure's blocks and captions.
class HtmlFigureRenderer : public Renderers::Html::HtmlObjectRenderer<Figure> {
 public:
  void Write(Renderers::HtmlRenderer& renderer, Figure& figure) override;
};

}  // namespace Zarodor::Extensions::Figures
