/*
 * Renders a container title, with the block HTML switch choosing between a wrapped and a bare
 * form. Both forms end in EnsureLine, so the next block starts on a new line.
 */
#include "engine/extensions/customcontainers/HtmlCustomContainerTitleRenderer.h"

#include "engine/renderers/HtmlRenderer.h"

namespace Zarodor::Extensions::CustomContainers {

void HtmlCustomContainerTitleRenderer::Write(Renderers::HtmlRenderer& renderer,
                                             CustomContainerTitle& title) {
  if (renderer.EnableHtmlForBlock) {
    renderer.Write("<p").WriteAttributes(title).Write('>');
    renderer.WriteLeafInline(title);
    renderer.WriteLine("</p>");
  } else {
    renderer.WriteLeafInline(title);
  }
  renderer.EnsureLine();
}

}  // namespace Zarodor::Extensions::CustomContainers
