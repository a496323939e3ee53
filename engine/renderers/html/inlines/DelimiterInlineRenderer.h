#pragma once

#include "engine/renderers/html/HtmlObjectRenderer.h"
#include "engine/syntax/inlines/DelimiterInline.h"

namespace Zarodor::Renderers::Html::Inlines {

/// Writes a delimiter left unresolved in the tree: its literal text, then its children.
class DelimiterInlineRenderer : public HtmlObjectRenderer<Syntax::Inlines::DelimiterInline> {
 public:
  void Write(HtmlRenderer& renderer, Syntax::Inlines::DelimiterInline& delimiter) override;
  WriteFunction GetWriteFunction() const noexcept override;
};

}  // namespace Zarodor::Renderers::Html::Inlines
