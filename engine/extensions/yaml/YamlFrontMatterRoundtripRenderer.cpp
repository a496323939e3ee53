/*
 * Puts back the fence lines that the parser discarded around the content.
 */
#include "engine/extensions/yaml/YamlFrontMatterRoundtripRenderer.h"

namespace Zarodor::Extensions::Yaml {

void YamlFrontMatterRoundtripRenderer::Write(Renderers::Roundtrip::RoundtripRenderer& renderer,
                                             YamlFrontMatterBlock& block) {
  renderer.Writer().WriteLine(std::string_view("---"));
  codeBlockRenderer_.Write(renderer, block);
  // Fixed text: a block closed by "..." also ends in "---" here.
  renderer.Writer().WriteLine(std::string_view("---"));
}

}  // namespace Zarodor::Extensions::Yaml
