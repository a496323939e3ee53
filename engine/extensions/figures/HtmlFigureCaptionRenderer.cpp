/*
 * Writes a caption as a figcaption element that starts on a fresh line, with its attributes in the
 * opening tag.
 */
#include "engine/extensions/figures/HtmlFigureCaptionRenderer.h"

namespace Zarodor::Extensions::Figures {

void HtmlFigureCaptionRenderer::Write(Renderers::HtmlRenderer& renderer, FigureCaption& caption) {
  renderer.EnsureLine();
  renderer.Write("<figcaption").WriteAttributes(caption).Write('>');
  renderer.WriteLeafInline(caption);
  renderer.WriteLine("</figcaption>");
}

}  // namespace Zarodor::Extensions::Figures
