#pragma once

#include "engine/extensions/yaml/YamlFrontMatterBlock.h"
#include "engine/renderers/html/HtmlObjectRenderer.h"

namespace Zarodor::Extensions::Yaml {

/// Front matter is metadata, not content: the HTML gets nothing of it.
class YamlFrontMatterHtmlRenderer
    : public Renderers::Html::HtmlObjectRenderer<YamlFrontMatterBlock> {
 public:
  void Write(Renderers::HtmlRenderer& renderer, YamlFrontMatterBlock& block) override;
};

}  // namespace Zarodor::Extensions::Yaml
