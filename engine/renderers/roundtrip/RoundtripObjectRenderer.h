#pragma once

#include "engine/renderers/MarkdownObjectRenderer.h"
#include "engine/renderers/roundtrip/RoundtripRenderer.h"

namespace Zarodor::Renderers::Roundtrip {

/// Base of the round-trip object renderers: writes TObject nodes (and subclasses) for a
/// `RoundtripRenderer`.
template <class TObject>
class RoundtripObjectRenderer : public MarkdownObjectRenderer<RoundtripRenderer, TObject> {};

}  // namespace Zarodor::Renderers::Roundtrip
