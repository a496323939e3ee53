#pragma once

#include "engine/renderers/MarkdownObjectRenderer.h"
#include "engine/renderers/normalize/NormalizeRenderer.h"

namespace Zarodor::Renderers::Normalize {

/// Base of the Markdown-writing object renderers: writes TObject nodes (and subclasses) for a
/// `NormalizeRenderer`.
template <class TObject>
class NormalizeObjectRenderer : public MarkdownObjectRenderer<NormalizeRenderer, TObject> {};

}  // namespace Zarodor::Renderers::Normalize
