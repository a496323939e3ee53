/*
 * Makes soft line breaks hard at parse time, by switching a flag on the line-break parser already
 * registered in the builder; without that parser Setup changes nothing, and the renderer side
 * needs no work.
 */
#include "engine/extensions/hardlinebreak/SoftlineBreakAsHardlineExtension.h"

#include "engine/MarkdownPipelineBuilder.h"
#include "engine/parsers/inlines/LineBreakInlineParser.h"

namespace Zarodor::Extensions::HardLineBreak {

void SoftlineBreakAsHardlineExtension::Setup(MarkdownPipelineBuilder& pipeline) {
  if (auto* lineBreaks = pipeline.InlineParsers.Find<Parsers::Inlines::LineBreakInlineParser>()) {
    lineBreaks->EnableSoftAsHard = true;
  }
}

void SoftlineBreakAsHardlineExtension::Setup(MarkdownPipeline& /*pipeline*/,
                                             Renderers::IMarkdownRenderer& /*renderer*/) {}

}  // namespace Zarodor::Extensions::HardLineBreak
