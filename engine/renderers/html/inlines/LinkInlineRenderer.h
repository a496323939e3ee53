#pragma once

#include <optional>
#include <string>

#include "engine/renderers/html/HtmlObjectRenderer.h"
#include "engine/syntax/inlines/LinkInline.h"

namespace Zarodor::Renderers::Html::Inlines {

/// Writes a link as an a element and an image as an img element whose alt text is the plain
/// text of its description.
class LinkInlineRenderer : public HtmlObjectRenderer<Syntax::Inlines::LinkInline> {
 public:
  /// The rel attribute of links (never of images); absent, empty or blank: none.
  std::optional<std::string> Rel;

  void Write(HtmlRenderer& renderer, Syntax::Inlines::LinkInline& link) override;
  WriteFunction GetWriteFunction() const noexcept override;
};

}  // namespace Zarodor::Renderers::Html::Inlines
