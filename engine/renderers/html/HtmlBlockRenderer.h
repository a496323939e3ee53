#pragma once

#include "engine/renderers/html/HtmlObjectRenderer.h"
#include "engine/syntax/HtmlBlock.h"

namespace Zarodor::Renderers::Html {

/// Writes raw HTML blocks as they are, whatever the switches say.
class HtmlBlockRenderer : public HtmlObjectRenderer<Syntax::HtmlBlock> {
 public:
  void Write(HtmlRenderer& renderer, Syntax::HtmlBlock& block) override;
  WriteFunction GetWriteFunction() const noexcept override;
};

}  // namespace Zarodor::Renderers::Html
