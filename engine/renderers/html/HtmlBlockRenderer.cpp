#include "engine/renderers/html/HtmlBlockRenderer.h"

namespace Zarodor::Renderers::Html {

void HtmlBlockRenderer::Write(HtmlRenderer& renderer, Syntax::HtmlBlock& block) {
  renderer.WriteLeafRawLines(block, true, false);
}

IMarkdownObjectRenderer::WriteFunction HtmlBlockRenderer::GetWriteFunction() const noexcept {
  return OwnWriteFunction(*this);
}

}  // namespace Zarodor::Renderers::Html
