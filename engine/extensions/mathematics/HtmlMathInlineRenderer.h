#pragma once

#include <string>

#include "engine/extensions/mathematics/MathInline.h"
#include "engine/renderers/html/HtmlAttributes.h"
#include "engine/renderers/html/HtmlObjectRenderer.h"

namespace Zarodor::Extensions::Mathematics {

/// Writes an inline formula as a `span` holding it between "\(" and "\)", whatever its
/// delimiters were. The span's classes are the formula's default class, then those of its
/// attribute set.
class HtmlMathInlineRenderer : public Renderers::Html::HtmlObjectRenderer<MathInline> {
 public:
  void Write(Renderers::HtmlRenderer& renderer, MathInline& math) override;

 private:
  void WriteAttributes(Renderers::HtmlRenderer& renderer, const MathInline& math);

  /// The set of a formula with its default class only, kept for the class it was made for: most
  /// formulas have no attributes of their own.
  Renderers::Html::HtmlAttributes defaultOnly_;
  std::string defaultOnlyClass_;
};

}  // namespace Zarodor::Extensions::Mathematics
