/*
 * Switches on UseNonAsciiNoEscape when a renderer is set up; the pipeline builder is left alone.
 */
#include "engine/extensions/nonasciinoescape/NonAsciiNoEscapeExtension.h"

#include "engine/renderers/HtmlRenderer.h"
#include "engine/renderers/RendererType.h"

namespace Zarodor::Extensions::NonAsciiNoEscape {

void NonAsciiNoEscapeExtension::Setup(MarkdownPipelineBuilder& /*pipeline*/) {}

void NonAsciiNoEscapeExtension::Setup(MarkdownPipeline& /*pipeline*/,
                                      Renderers::IMarkdownRenderer& renderer) {
  // The result is null for any other renderer type, which then stays unchanged.
  if (auto* html = Renderers::AsExactly<Renderers::HtmlRenderer>(renderer)) {
    html->UseNonAsciiNoEscape = true;
  }
}

}  // namespace Zarodor::Extensions::NonAsciiNoEscape
