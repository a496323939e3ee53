/*
 * Writes the entity's transcoded text rather than its source form, escaped or as it stands
 * depending on EnableHtmlEscape.
 */
#include "engine/renderers/html/inlines/HtmlEntityInlineRenderer.h"

namespace Zarodor::Renderers::Html::Inlines {

void HtmlEntityInlineRenderer::Write(HtmlRenderer& renderer,
                                     Syntax::Inlines::HtmlEntityInline& entity) {
  // Escaping keeps a transcoded '<' as text instead of the start of a tag.
  if (renderer.EnableHtmlEscape) {
    renderer.WriteEscape(entity.Transcoded);
  } else {
    renderer.Write(entity.Transcoded);
  }
}

IMarkdownObjectRenderer::WriteFunction HtmlEntityInlineRenderer::GetWriteFunction() const noexcept {
  return OwnWriteFunction(*this);
}

}  // namespace Zarodor::Renderers::Html::Inlines
