#include "engine/renderers/html/inlines/DelimiterInlineRenderer.h"

namespace Zarodor::Renderers::Html::Inlines {

void DelimiterInlineRenderer::Write(HtmlRenderer& renderer,
                                    Syntax::Inlines::DelimiterInline& delimiter) {
  renderer.WriteEscape(delimiter.ToLiteral());
  renderer.WriteChildren(&delimiter);
}

}  // namespace Zarodor::Renderers::Html::Inlines
