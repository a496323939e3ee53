#pragma once

#include <optional>
#include <string>

#include "engine/renderers/html/HtmlObjectRenderer.h"
#include "engine/syntax/inlines/AutolinkInline.h"

namespace Zarodor::Renderers::Html::Inlines {

/// Writes an autolink as an a element whose text is the address.
class AutolinkInlineRenderer : public HtmlObjectRenderer<Syntax::Inlines::AutolinkInline> {
 public:
  /// The rel attribute of links that are not e-mail addresses; absent, empty or blank: none.
  std::optional<std::string> Rel;

  void Write(HtmlRenderer& renderer, Syntax::Inlines::AutolinkInline& link) override;
  WriteFunction GetWriteFunction() const noexcept override;
};

}  // namespace Zarodor::Renderers::Html::Inlines
