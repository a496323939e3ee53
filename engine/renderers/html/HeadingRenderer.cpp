/*
 * Writes a heading's inline content between an opening and closing tag chosen by level, or the
 * content alone when `EnableHtmlForBlock` is off, and ends the line either way.
 */
#include "engine/renderers/html/HeadingRenderer.h"

#include <string>

namespace Zarodor::Renderers::Html {

void HeadingRenderer::Write(HtmlRenderer& renderer, Syntax::HeadingBlock& heading) {
  // Declared outside the branch because `element` may view its characters until the closing tag is
  // written.
  std::string other;
  std::string_view element;
  if (heading.Level >= 1 && heading.Level <= 6) {
    element = HeadingTexts[static_cast<std::size_t>(heading.Level - 1)];
  } else {
    other.push_back('h');
    other += std::to_string(heading.Level);
    element = other;
  }

  if (renderer.EnableHtmlForBlock) {
    renderer.Write('<').Write(element).WriteAttributes(heading).Write('>');
  }
  renderer.WriteLeafInline(heading);
  if (renderer.EnableHtmlForBlock) {
    renderer.Write("</").Write(element).WriteLine('>');
  }
  renderer.EnsureLine();
}

IMarkdownObjectRenderer::WriteFunction HeadingRenderer::GetWriteFunction() const noexcept {
  return OwnWriteFunction(*this);
}

}  // namespace Zarodor::Renderers::Html
