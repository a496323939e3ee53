#pragma once

#include "engine/extensions/mathematics/MathBlock.h"
#include "engine/renderers/html/HtmlObjectRenderer.h"

namespace Zarodor::Extensions::Mathematics {

/// Writes a math block as a `div` holding its lines between "\[" and "\]".
class HtmlMathBlockRenderer : public Renderers::Html::HtmlObjectRenderer<MathBlock> {
 public:
  void Write(Renderers::HtmlRenderer& renderer, MathBlock& block) override;
};

}  // namespace Zarodor::Extensions::Mathematics
