/*
 * Writes a delimiter still in the tree as escaped text, then its children, so the content nested
 * under it is kept. No switch is consulted here.
 */
#include "engine/renderers/html/inlines/DelimiterInlineRenderer.h"

namespace Zarodor::Renderers::Html::Inlines {

void DelimiterInlineRenderer::Write(HtmlRenderer& renderer,
                                    Syntax::Inlines::DelimiterInline& delimiter) {
  renderer.WriteEscape(delimiter.ToLiteral());
  renderer.WriteChildren(&delimiter);
}

IMarkdownObjectRenderer::WriteFunction DelimiterInlineRenderer::GetWriteFunction() const noexcept {
  return OwnWriteFunction(*this);
}

}  // namespace Zarodor::Renderers::Html::Inlines
