/*
 * Adds the bare-address parser to a pipeline being built; if one is already there, it stays and
 * this extension's options go unused.
 */
#include "engine/extensions/autolinks/AutoLinkExtension.h"

#include <memory>

#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/autolinks/AutoLinkParser.h"

namespace Zarodor::Extensions::AutoLinks {

void AutoLinkExtension::Setup(MarkdownPipelineBuilder& pipeline) {
  if (pipeline.InlineParsers.Contains<AutoLinkParser>()) return;
  // The parser copies `Options` while being constructed, so later changes to them do not reach it.
  pipeline.InlineParsers.Insert(0, std::make_unique<AutoLinkParser>(&Options));
}

void AutoLinkExtension::Setup(MarkdownPipeline& /*pipeline*/,
                              Renderers::IMarkdownRenderer& /*renderer*/) {}

}  // namespace Zarodor::Extensions::AutoLinks
