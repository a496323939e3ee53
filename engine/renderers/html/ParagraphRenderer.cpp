/*
 * Writes a paragraph's inline content, adding p tags and line ends unless a tight list has made
 * the paragraph implicit.
 */
#include "engine/renderers/html/ParagraphRenderer.h"

namespace Zarodor::Renderers::Html {

void ParagraphRenderer::Write(HtmlRenderer& renderer, Syntax::ParagraphBlock& paragraph) {
  if (!renderer.ImplicitParagraph && renderer.EnableHtmlForBlock) {
    // The first paragraph of a container stays on the line of the opening tag.
    if (!renderer.IsFirstInContainer) renderer.EnsureLine();
    renderer.Write("<p").WriteAttributes(paragraph).Write('>');
  }
  renderer.WriteLeafInline(paragraph);
  // An implicit paragraph ends no line, so a tight item's closing tag follows its text directly.
  if (!renderer.ImplicitParagraph) {
    if (renderer.EnableHtmlForBlock) renderer.WriteLine("</p>");
    renderer.EnsureLine();
  }
}

IMarkdownObjectRenderer::WriteFunction ParagraphRenderer::GetWriteFunction() const noexcept {
  return OwnWriteFunction(*this);
}

}  // namespace Zarodor::Renderers::Html
