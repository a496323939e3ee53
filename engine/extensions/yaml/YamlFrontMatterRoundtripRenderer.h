#pragma once

#include "engine/extensions/yaml/YamlFrontMatterBlock.h"
#include "engine/renderers/roundtrip/CodeBlockRenderer.h"
#include "engine/renderers/roundtrip/RoundtripObjectRenderer.h"

namespace Zarodor::Extensions::Yaml {

/// Writes front matter back between two "---" lines, its lines as a code block writes them.
class YamlFrontMatterRoundtripRenderer
    : public Renderers::Roundtrip::RoundtripObjectRenderer<YamlFrontMatterBlock> {
 public:
  void Write(Renderers::Roundtrip::RoundtripRenderer& renderer,
             YamlFrontMatterBlock& block) override;

 private:
  Renderers::Roundtrip::CodeBlockRenderer codeBlockRenderer_;
};

}  // namespace Zarodor::Extensions::Yaml
