#pragma once

#include "engine/extensions/figures/FigureCaption.h"
#include "engine/renderers/html/HtmlObjectRenderer.h"

namespace Zarodor::Extensions::Figures {

/// Writes a figcaption element with the caption's inlines.
class HtmlFigureCaptionRenderer : public Renderers::Html::HtmlObjectRenderer<FigureCaption> {
 public:
  void Write(Renderers::HtmlRenderer& renderer, FigureCaption& caption) override;
};

}  // namespace Zarodor::Extensions::Figures
