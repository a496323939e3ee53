#include "engine/renderers/html/inlines/HtmlInlineRenderer.h"

#include <string_view>

#include "engine/syntax/inlines/LinkInline.h"

namespace Zarodor::Renderers::Html::Inlines {

namespace {

bool IsInsideImage(const Syntax::Inlines::Inline& inl) {
  for (const Syntax::Inlines::Inline* parent = inl.Parent(); parent != nullptr;
       parent = parent->Parent()) {
    if (parent->GetNodeType() == Syntax::NodeType::LinkInline &&
        static_cast<const Syntax::Inlines::LinkInline*>(parent)->IsImage) {
      return true;
    }
  }
  return false;
}

// `tag` inside a double-quoted attribute: as written, but for its quotation marks.
void WriteInAttribute(HtmlRenderer& renderer, std::string_view tag) {
  for (std::size_t quote; (quote = tag.find('"')) != std::string_view::npos;) {
    renderer.Write(tag.substr(0, quote)).Write("&quot;");
    tag.remove_prefix(quote + 1);
  }
  renderer.Write(tag);
}

}  // namespace

void HtmlInlineRenderer::Write(HtmlRenderer& renderer, Syntax::Inlines::HtmlInline& html) {
  if (renderer.EnableHtmlForInline) {
    renderer.Write(html.Tag);
  } else if (IsInsideImage(html)) {
    // Part of an image's alternative text, which keeps raw HTML as written.
    WriteInAttribute(renderer, html.Tag);
  }
}

IMarkdownObjectRenderer::WriteFunction HtmlInlineRenderer::GetWriteFunction() const noexcept {
  return OwnWriteFunction(*this);
}

}  // namespace Zarodor::Renderers::Html::Inlines
