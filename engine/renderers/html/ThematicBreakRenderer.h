#pragma once

#include "engine/renderers/html/HtmlObjectRenderer.h"
#include "engine/syntax/ThematicBreakBlock.h"

namespace Zarodor::Renderers::Html {

/// Writes a thematic break as an hr element (nothing without block tags).
class ThematicBreakRenderer : public HtmlObjectRenderer<Syntax::ThematicBreakBlock> {
 public:
  void Write(HtmlRenderer& renderer, Syntax::ThematicBreakBlock& thematicBreak) override;
  WriteFunction GetWriteFunction() const noexcept override;
};

}  // namespace Zarodor::Renderers::Html
