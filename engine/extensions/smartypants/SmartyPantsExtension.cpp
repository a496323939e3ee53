/*
 * Plugs the typography into a pipeline. The builder step registers the token node and its inline
 * parser; the renderer step gives an HTML renderer the object renderer for those tokens. Both look
 * for an existing entry first, so a repeated setup adds neither twice.
 */
#include "engine/extensions/smartypants/SmartyPantsExtension.h"

#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/smartypants/HtmlSmartyPantRenderer.h"
#include "engine/extensions/smartypants/SmartyPant.h"
#include "engine/extensions/smartypants/SmartyPantsInlineParser.h"
#include "engine/parsers/inlines/CodeInlineParser.h"
#include "engine/renderers/RendererType.h"
#include "engine/syntax/NodeCapabilities.h"

namespace Zarodor::Extensions::SmartyPants {

// The renderer gets this same shared object, so a later change to `Options` shows in what it
// writes, while a change to the caller's object does not.
SmartyPantsExtension::SmartyPantsExtension(const SmartyPantOptions* options)
    : Options(std::make_shared<SmartyPantOptions>(options != nullptr ? *options
                                                                     : SmartyPantOptions())) {}

void SmartyPantsExtension::Setup(MarkdownPipelineBuilder& pipeline) {
  // Comes before the early return, so that it also happens when the parser is already there.
  Syntax::NodeCapability<Syntax::Capabilities::TextLikeForAttributes>::Register<SmartyPant>(true);
  if (pipeline.InlineParsers.Contains<SmartyPantsInlineParser>()) return;
  pipeline.InlineParsers.InsertAfter<Parsers::Inlines::CodeInlineParser>(
      std::make_unique<SmartyPantsInlineParser>());
}

void SmartyPantsExtension::Setup(MarkdownPipeline& /*pipeline*/,
                                 Renderers::IMarkdownRenderer& renderer) {
  if (Renderers::AsExactly<Renderers::HtmlRenderer>(renderer) == nullptr) return;
  auto& renderers = renderer.ObjectRenderers();
  if (!renderers.Contains<HtmlSmartyPantRenderer>()) {
    renderers.Add(std::make_unique<HtmlSmartyPantRenderer>(Options));
  }
}

}  // namespace Zarodor::Extensions::SmartyPants
