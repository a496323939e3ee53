/*
 * Connects custom containers to a pipeline in two stages. The builder setup installs the block
 * parser for fenced containers and teaches the emphasis parser that a pair of colons makes a span,
 * with a creator callback supplying the node type. The renderer setup then registers the renderers
 * that write containers, spans and titles.
 */
#include "engine/extensions/customcontainers/CustomContainerExtension.h"

#include <memory>

#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/customcontainers/CustomContainerInline.h"
#include "engine/extensions/customcontainers/CustomContainerParser.h"
#include "engine/extensions/customcontainers/CustomContainerTitle.h"
#include "engine/extensions/customcontainers/HtmlCustomContainerInlineRenderer.h"
#include "engine/extensions/customcontainers/HtmlCustomContainerRenderer.h"
#include "engine/parsers/InlineProcessor.h"
#include "engine/parsers/inlines/EmphasisInlineParser.h"
#include "engine/renderers/HtmlRenderer.h"
#include "engine/renderers/RendererType.h"
#include "engine/renderers/html/HtmlObjectRenderer.h"

namespace Zarodor::Extensions::CustomContainers {

using Parsers::Inlines::EmphasisInlineParser;

namespace {

// Writes a container's title as a paragraph of its own class around its inlines; only the
// inlines where block tags are off.
class HtmlCustomContainerTitleRenderer
    : public Renderers::Html::HtmlObjectRenderer<CustomContainerTitle> {
 public:
  void Write(Renderers::HtmlRenderer& renderer, CustomContainerTitle& title) override {
    if (renderer.EnableHtmlForBlock) {
      renderer.Write("<p").WriteAttributes(title).Write('>');
      renderer.WriteLeafInline(title);
      renderer.WriteLine("</p>");
    } else {
      renderer.WriteLeafInline(title);
    }
    // Matters for the branch without tags, which writes no line end itself: what follows would
    // otherwise continue on the title's line.
    renderer.EnsureLine();
  }
};

}  // namespace

void CustomContainerExtension::Setup(MarkdownPipelineBuilder& pipeline) {
  pipeline.BlockParsers.InsertIfNotAlready<CustomContainerParser>(0);
  auto* emphasis = pipeline.InlineParsers.Find<EmphasisInlineParser>();
  // The check covers the descriptor and the creator together, so a second setup on the same
  // builder registers neither again.
  if (emphasis != nullptr && !emphasis->HasEmphasisChar(':')) {
    // Not within words: `std::cout` and `Dist::Zilla` are names, not spans.
    emphasis->EmphasisDescriptors.emplace_back(':', 2, 2, /*enableWithinWord=*/false);
    static const EmphasisInlineParser::TryCreateEmphasisInlineDelegate creator =
        &CustomContainerExtension::CreateContainerInline;
    emphasis->TryCreateEmphasisInlineList.push_back(creator);
  }
}

void CustomContainerExtension::Setup(MarkdownPipeline&, Renderers::IMarkdownRenderer& renderer) {
  // Only the plain HTML renderer: a renderer derived from it decides its own output.
  if (Renderers::AsExactly<Renderers::HtmlRenderer>(renderer) == nullptr) return;
  auto& renderers = renderer.ObjectRenderers();
  // Both inserts go to index 0, so the span renderer added second ends up ahead of the container
  // renderer. It has to precede the emphasis renderer too, since a span node is also an emphasis
  // node.
  renderers.InsertIfNotAlready<HtmlCustomContainerRenderer>(0);
  renderers.InsertIfNotAlready<HtmlCustomContainerInlineRenderer>(0);
  renderers.AddIfNotAlready<HtmlCustomContainerTitleRenderer>();
}

Syntax::Inlines::EmphasisInline* CustomContainerExtension::CreateContainerInline(
    Parsers::InlineProcessor& processor, char delimiterChar, int delimiterCount) {
  if (delimiterChar != ':' || delimiterCount != 2) return nullptr;
  // The node's constructor sets the colon and the count of two itself, so neither argument is
  // passed on.
  return processor.New<CustomContainerInline>();
}

}  // namespace Zarodor::Extensions::CustomContainers
