#pragma once

#include "engine/extensions/mathematics/MathInline.h"
#include "engine/renderers/html/HtmlObjectRenderer.h"

namespace Zarodor::Extensions::Mathematics {

/// Writes an inline formula as a `span` holding it between "\(" and "\)", whatever its
/// delimiters were.
class HtmlMathInlineRenderer : public Renderers::Html::HtmlObjectRenderer<MathInline> {
 public:
  void Write(Renderers::HtmlRenderer& renderer, MathInline& math) override;
};

}  // namespace Zarodor::Extensions::Mathematics
