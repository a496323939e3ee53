/*
 * Renders a custom span by testing the inline HTML switch once for each tag, with the children
 * written between the two tests whatever the switch says.
 */
#include "engine/extensions/customcontainers/HtmlCustomContainerInlineRenderer.h"

#include "engine/renderers/HtmlRenderer.h"

namespace Zarodor::Extensions::CustomContainers {

void HtmlCustomContainerInlineRenderer::Write(Renderers::HtmlRenderer& renderer,
                                              CustomContainerInline& span) {
  if (renderer.EnableHtmlForInline) {
    renderer.Write("<span").WriteAttributes(span).Write('>');
  }
  renderer.WriteChildren(&span);
  if (renderer.EnableHtmlForInline) renderer.Write("</span>");
}

}  // namespace Zarodor::Extensions::CustomContainers
