/*
 * Writes a formula in an inline-math span, or its content alone when inline HTML is off. The
 * span's classes are combined at write time from the default class and the node's own set, so
 * rendering leaves the node unchanged. The renderer keeps one prepared set between calls for
 * formulas without their own.
 */
#include "engine/extensions/mathematics/HtmlMathInlineRenderer.h"

#include "engine/renderers/HtmlRenderer.h"

namespace Zarodor::Extensions::Mathematics {

void HtmlMathInlineRenderer::Write(Renderers::HtmlRenderer& renderer, MathInline& math) {
  if (renderer.EnableHtmlForInline) {
    renderer.Write("<span");
    WriteAttributes(renderer, math);
    renderer.Write(">\\(");
  }
  if (renderer.EnableHtmlEscape) {
    renderer.WriteEscape(math.Content);
  } else if (!math.Content.IsEmpty()) {
    renderer.Write(math.Content);
  }
  if (renderer.EnableHtmlForInline) renderer.Write("\\)</span>");
}

void HtmlMathInlineRenderer::WriteAttributes(Renderers::HtmlRenderer& renderer,
                                             const MathInline& math) {
  using Renderers::Html::HtmlAttributes;
  const HtmlAttributes* own = Renderers::Html::HtmlAttributesExtensions::TryGetAttributes(math);
  if (math.DefaultClass == nullptr) {
    renderer.WriteAttributes(own);
    return;
  }
  if (own == nullptr) {
    // The class text is compared, so consecutive formulas with an equal default class share one
    // set; a different class rebuilds it.
    if (defaultOnly_.Classes == nullptr || defaultOnlyClass_ != *math.DefaultClass) {
      defaultOnlyClass_ = *math.DefaultClass;
      // Without this reset the previous default class would stay beside the new one.
      defaultOnly_.Classes = nullptr;
      defaultOnly_.AddClass(defaultOnlyClass_);
    }
    renderer.WriteAttributes(&defaultOnly_);
    return;
  }
  // What the set would hold had the default class been its first: the id and properties are
  // the node's own, its classes follow.
  HtmlAttributes joined;
  joined.AddClass(*math.DefaultClass);
  own->CopyTo(joined, /*mergeIdAndProperties=*/false, /*shared=*/true);
  renderer.WriteAttributes(&joined);
}

}  // namespace Zarodor::Extensions::Mathematics
