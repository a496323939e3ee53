/*
 * Lets inlines with a writer registered as their `IdText` add to a heading's plain text: `Accept`
 * claims just those nodes, and `Write` looks the writer up again and calls it.
 */
#include "engine/extensions/autoidentifiers/HeadingIdText.h"

#include "engine/renderers/HtmlRenderer.h"
#include "engine/syntax/NodeCapabilities.h"
#include "engine/syntax/inlines/Inline.h"

namespace Zarodor::Extensions::AutoIdentifiers {

namespace {

using IdTexts = Syntax::NodeCapability<Syntax::Capabilities::IdText>;

}  // namespace

bool HeadingIdText::Renderer::Accept(Renderers::RendererBase& /*renderer*/,
                                     const Syntax::MarkdownObject& node) const {
  return node.IsInline() && IdTexts::Of(node) != nullptr;
}

void HeadingIdText::Renderer::Write(Renderers::RendererBase& renderer,
                                    Syntax::MarkdownObject& node) {
  if (auto writer = IdTexts::Of(node)) {
    // Both casts are unchecked: the inline one relies on the `IsInline` test in `Accept`, the
    // other on the caller passing an `HtmlRenderer`.
    writer(static_cast<Renderers::HtmlRenderer&>(renderer),
           static_cast<Syntax::Inlines::Inline&>(node));
  }
}

}  // namespace Zarodor::Extensions::AutoIdentifiers
