#pragma once

#include "engine/extensions/customcontainers/CustomContainerInline.h"
#include "engine/renderers/html/HtmlObjectRenderer.h"

namespace Zarodor::Extensions::CustomContainers {

/// Writes a custom span as a `span` around its children; only the children where inline tags
/// are off (inside alt text).
class HtmlCustomContainerInlineRenderer
    : public Renderers::Html::HtmlObjectRenderer<CustomContainerInline> {
 public:
  void Write(Renderers::HtmlRenderer& renderer, CustomContainerInline& span) override;
};

}  // namespace Zarodor::Extensions::CustomContainers
