/*
 * Hands the writer to the shared text renderer base and registers no object renderers.
 */
#include "engine/renderers/normalize/NormalizeRenderer.h"

namespace Zarodor::Renderers::Normalize {

NormalizeRenderer::NormalizeRenderer(Helpers::TextWriter* writer)
    : TextRendererBase<NormalizeRenderer>(writer) {}

NormalizeRenderer::~NormalizeRenderer() = default;

}  // namespace Zarodor::Renderers::Normalize
