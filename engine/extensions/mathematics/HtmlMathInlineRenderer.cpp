#include "engine/extensions/mathematics/HtmlMathInlineRenderer.h"

#include "engine/renderers/HtmlRenderer.h"

namespace Zarodor::Extensions::Mathematics {

void HtmlMathInlineRenderer::Write(Renderers::HtmlRenderer& renderer, MathInline& math) {
  if (renderer.EnableHtmlForInline) {
    renderer.Write("<span").WriteAttributes(math).Write(">\\(");
  }
  if (renderer.EnableHtmlEscape) {
    renderer.WriteEscape(math.Content);
  } else if (!math.Content.IsEmpty()) {
    renderer.Write(math.Content);
  }
  if (renderer.EnableHtmlForInline) renderer.Write("\\)</span>");
}

}  // namespace Zarodor::Extensions::Mathematics
