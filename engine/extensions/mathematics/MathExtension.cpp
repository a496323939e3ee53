/*
 * Plugs formulas into the Markdown pipeline in two steps. The builder gets the parsers that create
 * the math nodes, and a plain HTML renderer gets the renderers that write them; any other renderer
 * is left untouched.
 */
#include "engine/extensions/mathematics/MathExtension.h"

#include <memory>

#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/mathematics/HtmlMathBlockRenderer.h"
#include "engine/extensions/mathematics/HtmlMathInlineRenderer.h"
#include "engine/extensions/mathematics/MathBlockParser.h"
#include "engine/extensions/mathematics/MathInlineParser.h"
#include "engine/renderers/HtmlRenderer.h"
#include "engine/renderers/RendererType.h"
#include "engine/syntax/NodeCapabilities.h"

namespace Zarodor::Extensions::Mathematics {

void MathExtension::Setup(MarkdownPipelineBuilder& pipeline) {
  pipeline.InlineParsers.InsertIfNotAlready<MathInlineParser>(0);
  pipeline.BlockParsers.InsertIfNotAlready<MathBlockParser>(0);
  // The id text of a formula is its content, escaped and without the delimiters: "$x$" adds "x".
  Syntax::NodeCapability<Syntax::Capabilities::IdText>::Register<MathInline>(
      [](Renderers::HtmlRenderer& renderer, Syntax::Inlines::Inline& inl) {
        renderer.WriteEscape(static_cast<MathInline&>(inl).Content);
      });
}

void MathExtension::Setup(MarkdownPipeline&, Renderers::IMarkdownRenderer& renderer) {
  // Only the plain HTML renderer: a renderer derived from it decides its own output.
  if (Renderers::AsExactly<Renderers::HtmlRenderer>(renderer) == nullptr) return;
  auto& renderers = renderer.ObjectRenderers();
  // Each insertion at 0 pushes the earlier entries back, so the one made last stands first.
  renderers.InsertIfNotAlready<HtmlMathInlineRenderer>(0);
  renderers.InsertIfNotAlready<HtmlMathBlockRenderer>(0);
}

}  // namespace Zarodor::Extensions::Mathematics
