/*
 * Writes a code span's content between code tags, where tags and escaping are controlled by two
 * separate switches.
 */
#include "engine/renderers/html/inlines/CodeInlineRenderer.h"

namespace Zarodor::Renderers::Html::Inlines {

void CodeInlineRenderer::Write(HtmlRenderer& renderer, Syntax::Inlines::CodeInline& code) {
  if (renderer.EnableHtmlForInline) renderer.Write("<code").WriteAttributes(code).Write('>');
  // With escaping off the content goes out as it stands, even when the code tags are written.
  if (renderer.EnableHtmlEscape) {
    renderer.WriteEscape(code.Content());
  } else if (!code.Content().empty()) {
    renderer.Write(code.Content());
  }
  if (renderer.EnableHtmlForInline) renderer.Write("</code>");
}

IMarkdownObjectRenderer::WriteFunction CodeInlineRenderer::GetWriteFunction() const noexcept {
  return OwnWriteFunction(*this);
}

}  // namespace Zarodor::Renderers::Html::Inlines
