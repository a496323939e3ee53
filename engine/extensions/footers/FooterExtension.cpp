/*
 * Connects footers to the pipeline: one Setup places the parser that builds FooterBlock nodes, the
 * other registers the file-local renderer that writes them. Whichever of figures and footers is
 * set up first, the figure parser ends up in front.
 */
#include "engine/extensions/footers/FooterExtension.h"

#include <memory>

#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/figures/FigureBlockParser.h"
#include "engine/extensions/footers/FooterBlock.h"
#include "engine/extensions/footers/FooterBlockParser.h"
#include "engine/renderers/HtmlRenderer.h"
#include "engine/renderers/RendererType.h"
#include "engine/renderers/html/HtmlObjectRenderer.h"

namespace Zarodor::Extensions::Footers {

namespace {

using Renderers::HtmlRenderer;

// Writes a footer element; its paragraphs go without p tags.
class HtmlFooterBlockRenderer : public Renderers::Html::HtmlObjectRenderer<FooterBlock> {
 public:
  void Write(HtmlRenderer& renderer, FooterBlock& footer) override {
    renderer.EnsureLine();
    renderer.Write("<footer").WriteAttributes(footer).Write('>');
    {
      // Covers the children alone: the guard's scope closes before the end tag, and a nested
      // figure switches the setting off again for its own children.
      HtmlRenderer::SwitchGuard implicitParagraph(renderer.ImplicitParagraph, true);
      renderer.WriteChildren(&footer);
    }
    renderer.WriteLine("</footer>");
  }
};

}  // namespace

void FooterExtension::Setup(MarkdownPipelineBuilder& pipeline) {
  auto& parsers = pipeline.BlockParsers;
  if (parsers.Contains<FooterBlockParser>()) return;
  // Behind the figure parser: a line of three carets is a figure fence before it is a footer.
  auto parser = std::make_unique<FooterBlockParser>();
  // The fallback below passes the same pointer on, so it relies on InsertAfter leaving it unmoved
  // when it returns false.
  if (!parsers.InsertAfter<Figures::FigureBlockParser>(std::move(parser))) {
    parsers.Insert(0, std::move(parser));
  }
}

void FooterExtension::Setup(MarkdownPipeline&, Renderers::IMarkdownRenderer& renderer) {
  if (Renderers::AsExactly<Renderers::HtmlRenderer>(renderer) == nullptr) return;
  auto& renderers = renderer.ObjectRenderers();
  renderers.AddIfNotAlready<HtmlFooterBlockRenderer>();
}

}  // namespace Zarodor::Extensions::Footers
