#pragma once

#include "engine/renderers/roundtrip/RoundtripObjectRenderer.h"
#include "engine/syntax/CodeBlock.h"

namespace Zarodor::Renderers::Roundtrip {

/// Writes a code block back as it was written: a fenced block with its fences, info, arguments
/// and the white space between them; an indented block with each line's own indentation.
class CodeBlockRenderer : public RoundtripObjectRenderer<Syntax::CodeBlock> {
 public:
  void Write(RoundtripRenderer& renderer, Syntax::CodeBlock& codeBlock) override;
};

}  // namespace Zarodor::Renderers::Roundtrip
