#include "engine/renderers/html/HtmlBlockRenderer.h"

namespace Zarodor::Renderers::Html {

void HtmlBlockRenderer::Write(HtmlRenderer& renderer, Syntax::HtmlBlock& block) {
  // Raw lines begin a line of their own: after a tight item's paragraph text ("<li>a"), the
  // block's own text would otherwise join that text ("a<!-- c -->bar" shows "abar").
  renderer.EnsureLine();
  renderer.WriteLeafRawLines(block, /*writeEndOfLines=*/true, /*escape=*/false);
}

IMarkdownObjectRenderer::WriteFunction HtmlBlockRenderer::GetWriteFunction() const noexcept {
  return OwnWriteFunction(*this);
}

}  // namespace Zarodor::Renderers::Html
