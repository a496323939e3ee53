#include "engine/renderers/html/inlines/EmphasisInlineRenderer.h"

namespace Zarodor::Renderers::Html::Inlines {

EmphasisInlineRenderer::EmphasisInlineRenderer() {
  static const GetTagDelegate defaultTag = &EmphasisInlineRenderer::GetDefaultTag;
  GetTag = defaultTag;
}

std::optional<std::string_view> EmphasisInlineRenderer::GetDefaultTag(
    const Syntax::Inlines::EmphasisInline& emphasis) {
  if (emphasis.DelimiterChar == '*' || emphasis.DelimiterChar == '_') {
    return emphasis.DelimiterCount == 2 ? "strong" : "em";
  }
  return std::nullopt;
}

void EmphasisInlineRenderer::Write(HtmlRenderer& renderer,
                                   Syntax::Inlines::EmphasisInline& emphasis) {
  std::optional<std::string_view> element;
  if (renderer.EnableHtmlForInline) {
    if (GetTag) element = GetTag(emphasis);
    renderer.Write('<').Write(element.value_or(std::string_view()));
    renderer.WriteAttributes(emphasis).Write('>');
  }
  renderer.WriteChildren(&emphasis);
  if (renderer.EnableHtmlForInline) {
    renderer.Write("</").Write(element.value_or(std::string_view())).Write('>');
  }
}

IMarkdownObjectRenderer::WriteFunction EmphasisInlineRenderer::GetWriteFunction() const noexcept {
  return OwnWriteFunction(*this);
}

}  // namespace Zarodor::Renderers::Html::Inlines
