/*
 * Accepts the front matter block and writes nothing, so its lines stay out of the output.
 */
#include "engine/extensions/yaml/YamlFrontMatterHtmlRenderer.h"

namespace Zarodor::Extensions::Yaml {

void YamlFrontMatterHtmlRenderer::Write(Renderers::HtmlRenderer& /*renderer*/,
                                        YamlFrontMatterBlock& /*block*/) {}

}  // namespace Zarodor::Extensions::Yaml
