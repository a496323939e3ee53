/*
 * Connects footnotes to the pipeline: parsers go in while it is being built, renderers once a
 * renderer is at hand. The block parser must run first, since a label becomes a footnote link
 * through the definition it records.
 */
#include "engine/extensions/footnotes/FootnoteExtension.h"

#include <memory>

#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/footnotes/FootnoteLink.h"
#include "engine/extensions/footnotes/FootnoteParser.h"
#include "engine/extensions/footnotes/FootnoteReferenceParser.h"
#include "engine/extensions/footnotes/HtmlFootnoteGroupRenderer.h"
#include "engine/extensions/footnotes/HtmlFootnoteLinkRenderer.h"
#include "engine/parsers/inlines/LinkInlineParser.h"
#include "engine/renderers/HtmlRenderer.h"
#include "engine/renderers/RendererType.h"
#include "engine/syntax/NodeCapabilities.h"

namespace Zarodor::Extensions::Footnotes {

void FootnoteExtension::Setup(MarkdownPipelineBuilder& pipeline) {
  Syntax::NodeCapability<Syntax::Capabilities::TextLikeForAttributes>::Register<FootnoteLink>(true);
  // Position 0 puts it ahead of the parsers already in the list, so it is offered a line starting
  // with '[' before them.
  pipeline.BlockParsers.InsertIfNotAlready<FootnoteParser>(0);
  if (!pipeline.InlineParsers.Contains<FootnoteReferenceParser>()) {
    pipeline.InlineParsers.InsertBefore<Parsers::Inlines::LinkInlineParser>(
        std::make_unique<FootnoteReferenceParser>());
  }
}

void FootnoteExtension::Setup(MarkdownPipeline& /*pipeline*/,
                              Renderers::IMarkdownRenderer& renderer) {
  // Only the plain HTML renderer: other renderers bring their own footnote output.
  if (Renderers::AsExactly<Renderers::HtmlRenderer>(renderer) == nullptr) return;
  auto& renderers = renderer.ObjectRenderers();
  // Both are needed: the group's footnotes receive back links, which are FootnoteLink nodes like
  // the references in the text.
  renderers.AddIfNotAlready<HtmlFootnoteGroupRenderer>();
  renderers.AddIfNotAlready<HtmlFootnoteLinkRenderer>();
}

}  // namespace Zarodor::Extensions::Footnotes
