#include "engine/extensions/customcontainers/HtmlCustomContainerRenderer.h"

#include "engine/renderers/HtmlRenderer.h"

namespace Zarodor::Extensions::CustomContainers {

void HtmlCustomContainerRenderer::Write(Renderers::HtmlRenderer& renderer,
                                        CustomContainer& container) {
  renderer.EnsureLine();
  if (renderer.EnableHtmlForBlock) {
    renderer.Write("<div").WriteAttributes(container).Write('>');
  }
  {
    // A container in a tight list item still writes its paragraphs as paragraphs: without their
    // tags, two of them would run together.
    Renderers::HtmlRenderer::SwitchGuard implicitParagraph(renderer.ImplicitParagraph, false);
    renderer.WriteChildren(&container);
  }
  if (renderer.EnableHtmlForBlock) renderer.WriteLine("</div>");
}

}  // namespace Zarodor::Extensions::CustomContainers
