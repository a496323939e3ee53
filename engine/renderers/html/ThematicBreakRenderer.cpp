/*
 * Writes a thematic break as one hr element carrying the node's attributes and ends the line;
 * without block tags not even a line end is written.
 */
#include "engine/renderers/html/ThematicBreakRenderer.h"

namespace Zarodor::Renderers::Html {

void ThematicBreakRenderer::Write(HtmlRenderer& renderer,
                                  Syntax::ThematicBreakBlock& thematicBreak) {
  if (renderer.EnableHtmlForBlock) {
    renderer.Write("<hr").WriteAttributes(thematicBreak).WriteLine(" />");
  }
}

IMarkdownObjectRenderer::WriteFunction ThematicBreakRenderer::GetWriteFunction() const noexcept {
  return OwnWriteFunction(*this);
}

}  // namespace Zarodor::Renderers::Html
