#include "engine/extensions/figures/HtmlFigureRenderer.h"

namespace Zarodor::Extensions::Figures {

void HtmlFigureRenderer::Write(Renderers::HtmlRenderer& renderer, Figure& figure) {
  renderer.EnsureLine();
  renderer.Write("<figure").WriteAttributes(figure).WriteLine(">");
  renderer.WriteChildren(&figure);
  renderer.WriteLine("</figure>");
}

}  // namespace Zarodor::Extensions::Figures
