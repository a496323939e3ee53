#pragma once

#include "engine/renderers/html/HtmlObjectRenderer.h"
#include "engine/syntax/inlines/CodeInline.h"

namespace Zarodor::Renderers::Html::Inlines {

/// Writes a code span in code tags, its content escaped.
class CodeInlineRenderer : public HtmlObjectRenderer<Syntax::Inlines::CodeInline> {
 public:
  void Write(HtmlRenderer& renderer, Syntax::Inlines::CodeInline& code) override;
  WriteFunction GetWriteFunction() const noexcept override;
};

}  // namespace Zarodor::Renderers::Html::Inlines
