#pragma once

#include "engine/helpers/NewLine.h"
#include "engine/syntax/CodeBlock.h"
#include "engine/syntax/IFencedBlock.h"

namespace Zarodor::Syntax {

/// A fenced code block (``` or ~~~). It cannot be broken by a blank line.
class FencedCodeBlock : public CodeBlock, public IFencedBlock {
 public:
  /// Trivia of a fenced code block (its fence slices are the `IFencedBlock` fields).
  struct TriviaProperties {
    /// The line ending of the opening fence line.
    Helpers::NewLine InfoNewLine = Helpers::NewLine::None;
  };

  explicit FencedCodeBlock(Parsers::BlockParser* parser = nullptr) noexcept : CodeBlock(parser) {
    IsBreakable = false;
    SetNodeType(Syntax::NodeType::FencedCodeBlock);
  }

  /// Indent of the opening fence.
  int IndentCount = 0;
};

}  // namespace Zarodor::Syntax
