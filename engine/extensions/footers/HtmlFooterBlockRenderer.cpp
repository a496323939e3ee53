/*
 * Writes a footer's children between footer tags, with ImplicitParagraph switched on while they
 * are written.
 */
#include "engine/extensions/footers/HtmlFooterBlockRenderer.h"

namespace Zarodor::Extensions::Footers {

using Renderers::HtmlRenderer;

void HtmlFooterBlockRenderer::Write(HtmlRenderer& renderer, FooterBlock& footer) {
  renderer.EnsureLine();
  renderer.Write("<footer").WriteAttributes(footer).Write('>');
  {
    // The inner scope ends the switch before the closing tag is written.
    HtmlRenderer::SwitchGuard implicitParagraph(renderer.ImplicitParagraph, true);
    renderer.WriteChildren(&footer);
  }
  renderer.WriteLine("</footer>");
}

}  // namespace Zarodor::Extensions::Footers
