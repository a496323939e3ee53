#pragma once

#include "engine/extensions/customcontainers/CustomContainer.h"
#include "engine/renderers/html/HtmlObjectRenderer.h"

namespace Zarodor::Extensions::CustomContainers {

/// Writes a custom container as a `div` around its children.
class HtmlCustomContainerRenderer : public Renderers::Html::HtmlObjectRenderer<CustomContainer> {
 public:
  void Write(Renderers::HtmlRenderer& renderer, CustomContainer& container) override;
};

}  // namespace Zarodor::Extensions::CustomContainers
