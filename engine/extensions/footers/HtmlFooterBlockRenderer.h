#pragma once

#include "engine/extensions/footers/FooterBlock.h"
#include "engine/renderers/html/HtmlObjectRenderer.h"

namespace Zarodor::Extensions::Footers {

/// Writes a footer element; its paragraphs go without p tags.
class HtmlFooterBlockRenderer : public Renderers::Html::HtmlObjectRenderer<FooterBlock> {
 public:
  void Write(Renderers::HtmlRenderer& renderer, FooterBlock& footer) override;
};

}  // namespace Zarodor::Extensions::Footers
