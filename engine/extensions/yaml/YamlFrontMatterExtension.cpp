/*
 * Connects front matter to both ends of the pipeline: one Setup registers the parser that creates
 * the block, the other the renderers that write it out. The block derives from CodeBlock, so each
 * renderer goes in ahead of the general code-block one.
 */
#include "engine/extensions/yaml/YamlFrontMatterExtension.h"

#include <memory>

#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/yaml/YamlFrontMatterHtmlRenderer.h"
#include "engine/extensions/yaml/YamlFrontMatterParser.h"
#include "engine/extensions/yaml/YamlFrontMatterRoundtripRenderer.h"
#include "engine/parsers/ThematicBreakParser.h"
#include "engine/renderers/html/CodeBlockRenderer.h"
#include "engine/renderers/roundtrip/CodeBlockRenderer.h"

namespace Zarodor::Extensions::Yaml {

void YamlFrontMatterExtension::Setup(MarkdownPipelineBuilder& pipeline) {
  // A repeated Setup on the same builder ends here, leaving a single parser.
  if (pipeline.BlockParsers.Contains<YamlFrontMatterParser>()) return;
  pipeline.BlockParsers.InsertBefore<Parsers::ThematicBreakParser>(
      std::make_unique<YamlFrontMatterParser>());
}

void YamlFrontMatterExtension::Setup(MarkdownPipeline& /*pipeline*/,
                                     Renderers::IMarkdownRenderer& renderer) {
  auto& renderers = renderer.ObjectRenderers();
  // Both checks run whatever the output format; the anchor type decides which renderer goes in.
  if (!renderers.Contains<YamlFrontMatterHtmlRenderer>()) {
    renderers.InsertBefore<Renderers::Html::CodeBlockRenderer>(
        std::make_unique<YamlFrontMatterHtmlRenderer>());
  }
  if (!renderers.Contains<YamlFrontMatterRoundtripRenderer>()) {
    renderers.InsertBefore<Renderers::Roundtrip::CodeBlockRenderer>(
        std::make_unique<YamlFrontMatterRoundtripRenderer>());
  }
}

}  // namespace Zarodor::Extensions::Yaml
