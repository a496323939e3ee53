#include "engine/extensions/mathematics/MathExtension.h"

#include <memory>

#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/autoidentifiers/HeadingIdText.h"
#include "engine/extensions/mathematics/HtmlMathBlockRenderer.h"
#include "engine/extensions/mathematics/HtmlMathInlineRenderer.h"
#include "engine/extensions/mathematics/MathBlockParser.h"
#include "engine/extensions/mathematics/MathInlineParser.h"
#include "engine/renderers/HtmlRenderer.h"
#include "engine/renderers/RendererType.h"

namespace Zarodor::Extensions::Mathematics {

void MathExtension::Setup(MarkdownPipelineBuilder& pipeline) {
  if (!pipeline.InlineParsers.Contains<MathInlineParser>()) {
    pipeline.InlineParsers.Insert(0, std::make_unique<MathInlineParser>());
  }
  if (!pipeline.BlockParsers.Contains<MathBlockParser>()) {
    pipeline.BlockParsers.Insert(0, std::make_unique<MathBlockParser>());
  }
  AutoIdentifiers::HeadingIdText::Register<MathInline>(
      [](Renderers::HtmlRenderer& renderer, Syntax::Inlines::Inline& inl) {
        renderer.WriteEscape(static_cast<MathInline&>(inl).Content);
      });
}

void MathExtension::Setup(MarkdownPipeline&, Renderers::IMarkdownRenderer& renderer) {
  // Only the plain HTML renderer: a renderer derived from it decides its own output.
  if (Renderers::AsExactly<Renderers::HtmlRenderer>(renderer) == nullptr) return;
  auto& renderers = renderer.ObjectRenderers();
  if (!renderers.Contains<HtmlMathInlineRenderer>()) {
    renderers.Insert(0, std::make_unique<HtmlMathInlineRenderer>());
  }
  if (!renderers.Contains<HtmlMathBlockRenderer>()) {
    renderers.Insert(0, std::make_unique<HtmlMathBlockRenderer>());
  }
}

}  // namespace Zarodor::Extensions::Mathematics
