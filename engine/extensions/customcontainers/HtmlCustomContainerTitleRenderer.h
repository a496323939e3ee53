#pragma once

#include "engine/extensions/customcontainers/CustomContainerTitle.h"
#include "engine/renderers/html/HtmlObjectRenderer.h"

namespace Zarodor::Extensions::CustomContainers {

/// Writes a container's title as a paragraph of its own class around its inlines; only the
/// inlines where block tags are off.
class HtmlCustomContainerTitleRenderer
    : public Renderers::Html::HtmlObjectRenderer<CustomContainerTitle> {
 public:
  void Write(Renderers::HtmlRenderer& renderer, CustomContainerTitle& title) override;
};

}  // namespace Zarodor::Extensions::CustomContainers
