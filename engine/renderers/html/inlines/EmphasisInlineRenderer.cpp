/*
 * Writes emphasis by asking the replaceable GetTag for an element name and putting the children
 * between its tags. When no name comes back, the delimiters are written as text instead.
 */
#include "engine/renderers/html/inlines/EmphasisInlineRenderer.h"

#include <algorithm>
#include <string>

namespace Zarodor::Renderers::Html::Inlines {

EmphasisInlineRenderer::EmphasisInlineRenderer() {
  // Built once and copied into each renderer, so replacing GetTag on one leaves the others alone.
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
  // Without inline tags the content stands alone: neither element nor delimiters are written.
  if (!renderer.EnableHtmlForInline) {
    renderer.WriteChildren(&emphasis);
    return;
  }
  std::optional<std::string_view> element;
  // Calling an empty std::function throws, so an unset GetTag counts as naming no element.
  if (GetTag) element = GetTag(emphasis);
  if (!element || element->empty()) {
    // An element without a name would be broken markup; the text keeps its delimiters.
    const std::string delimiters(static_cast<std::size_t>(std::max(emphasis.DelimiterCount, 0)),
                                 emphasis.DelimiterChar);
    // A '~' with count 2, unknown to the default function, puts "~~" on both sides of the content.
    renderer.WriteEscape(delimiters);
    renderer.WriteChildren(&emphasis);
    renderer.WriteEscape(delimiters);
    return;
  }
  renderer.Write('<').Write(*element);
  renderer.WriteAttributes(emphasis).Write('>');
  renderer.WriteChildren(&emphasis);
  // The name is a view, so its text must outlive the writing of the children.
  renderer.Write("</").Write(*element).Write('>');
}

IMarkdownObjectRenderer::WriteFunction EmphasisInlineRenderer::GetWriteFunction() const noexcept {
  return OwnWriteFunction(*this);
}

}  // namespace Zarodor::Renderers::Html::Inlines
