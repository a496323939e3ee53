#pragma once

#include "engine/syntax/CodeBlock.h"

namespace Zarodor::Extensions::Yaml {

/// The front matter of a document: the lines between its opening and closing lines (both
/// excluded), kept as they were and never parsed for inlines.
class YamlFrontMatterBlock : public Syntax::CodeBlock {
 public:
  explicit YamlFrontMatterBlock(Parsers::BlockParser* parser) noexcept
      : Syntax::CodeBlock(parser) {}
};

}  // namespace Zarodor::Extensions::Yaml
