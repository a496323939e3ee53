/*
 * Writes a formula's raw lines, wrapped in a div and display delimiters only when block HTML is
 * enabled.
 */
#include "engine/extensions/mathematics/HtmlMathBlockRenderer.h"

#include "engine/renderers/HtmlRenderer.h"

namespace Zarodor::Extensions::Mathematics {

void HtmlMathBlockRenderer::Write(Renderers::HtmlRenderer& renderer, MathBlock& block) {
  renderer.EnsureLine();
  if (renderer.EnableHtmlForBlock) {
    renderer.Write("<div").WriteAttributes(block).WriteLine(">");
    renderer.WriteLine("\\[");
  }
  // Escaping has its own switch, so it applies with or without the div.
  renderer.WriteLeafRawLines(block, /*writeEndOfLines=*/true, renderer.EnableHtmlEscape);
  if (renderer.EnableHtmlForBlock) {
    renderer.Write("\\]");
    renderer.WriteLine("</div>");
  }
}

}  // namespace Zarodor::Extensions::Mathematics
