/*
 * Writes a blockquote element around the quote's children, or just the children on lines of their
 * own when block tags are off.
 */
#include "engine/renderers/html/QuoteBlockRenderer.h"

namespace Zarodor::Renderers::Html {

void QuoteBlockRenderer::Write(HtmlRenderer& renderer, Syntax::QuoteBlock& quote) {
  renderer.EnsureLine();
  if (renderer.EnableHtmlForBlock) {
    renderer.Write("<blockquote").WriteAttributes(quote).WriteLine('>');
  }
  {
    // Clears the switch a surrounding tight list may have set, for the children only.
    HtmlRenderer::SwitchGuard implicitParagraph(renderer.ImplicitParagraph, false);
    renderer.WriteChildren(&quote);
  }
  if (renderer.EnableHtmlForBlock) renderer.WriteLine("</blockquote>");
  renderer.EnsureLine();
}

IMarkdownObjectRenderer::WriteFunction QuoteBlockRenderer::GetWriteFunction() const noexcept {
  return OwnWriteFunction(*this);
}

}  // namespace Zarodor::Renderers::Html
