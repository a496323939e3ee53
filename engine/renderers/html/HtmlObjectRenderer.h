#pragma once

#include "engine/renderers/HtmlRenderer.h"
#include "engine/renderers/MarkdownObjectRenderer.h"

namespace Zarodor::Renderers::Html {

/// Base of every HTML object renderer: writes TObject nodes (and subclasses) for an
/// `HtmlRenderer`.
template <class TObject>
class HtmlObjectRenderer : public MarkdownObjectRenderer<HtmlRenderer, TObject> {};

}  // namespace Zarodor::Renderers::Html
