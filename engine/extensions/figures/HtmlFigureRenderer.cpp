#include "engine/extensions/figures/HtmlFigureRenderer.h"

#include "engine/renderers/HtmlRenderer.h"

namespace Zarodor::Extensions::Figures {

void HtmlFigureRenderer::Write(Renderers::HtmlRenderer& renderer, Figure& figure) {
  renderer.EnsureLine();
  renderer.Write("<figure").WriteAttributes(figure).WriteLine(">");
  {
    // A figure's paragraphs keep their tags in a tight list item, as a quote's do.
    Renderers::HtmlRenderer::SwitchGuard implicitParagraph(renderer.ImplicitParagraph, false);
    renderer.WriteChildren(&figure);
  }
  renderer.WriteLine("</figure>");
}

}  // namespace Zarodor::Extensions::Figures
