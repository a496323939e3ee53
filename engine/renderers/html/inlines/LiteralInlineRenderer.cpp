/*
 * Sends a literal's text to the HTML output, reading the renderer's EnableHtmlEscape switch at
 * each node to choose between escaped and unchanged text.
 */
#include "engine/renderers/html/inlines/LiteralInlineRenderer.h"

namespace Zarodor::Renderers::Html::Inlines {

void LiteralInlineRenderer::Write(HtmlRenderer& renderer, Syntax::Inlines::LiteralInline& literal) {
  if (renderer.EnableHtmlEscape) {
    renderer.WriteEscape(literal.Content);
  } else {
    renderer.Write(literal.Content);
  }
}

IMarkdownObjectRenderer::WriteFunction LiteralInlineRenderer::GetWriteFunction() const noexcept {
  return OwnWriteFunction(*this);
}

}  // namespace Zarodor::Renderers::Html::Inlines
