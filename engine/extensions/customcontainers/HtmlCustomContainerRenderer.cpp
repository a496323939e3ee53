#include "engine/extensions/customcontainers/HtmlCustomContainerRenderer.h"

#include "engine/renderers/HtmlRenderer.h"

namespace Zarodor::Extensions::CustomContainers {

void HtmlCustomContainerRenderer::Write(Renderers::HtmlRenderer& renderer,
                                        CustomContainer& container) {
  renderer.EnsureLine();
  if (renderer.EnableHtmlForBlock) {
    renderer.Write("<div").WriteAttributes(container).Write('>');
  }
  renderer.WriteChildren(&container);
  if (renderer.EnableHtmlForBlock) renderer.WriteLine("</div>");
}

}  // namespace Zarodor::Extensions::CustomContainers
