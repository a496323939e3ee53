#pragma once

#include "engine/helpers/NewLine.h"
#include "engine/syntax/CodeBlock.h"
#include "engine/syntax/IFencedBlock.h"

namespace Zarodor::Syntax {

/// A fenced code block (``` or ~~~). It cannot be broken by a blank line.
class FencedCodeBlock : public CodeBlock, public IFencedBlock {
 public:
  /// The stored kind of this class's nodes (see `NodeType`).
  static constexpr Syntax::NodeType ClassNodeType = Syntax::NodeType::FencedCodeBlock;

  /// Trivia of a fenced code block (its fence slices are in the `IFencedBlock` record).
  struct TriviaProperties {
    /// The line ending of the opening fence line.
    Helpers::NewLine InfoNewLine = Helpers::NewLine::None;
  };

  explicit FencedCodeBlock(Parsers::BlockParser* parser = nullptr) noexcept : CodeBlock(parser) {
    IsBreakable = false;
    SetNodeType(ClassNodeType);
  }

  /// Indent of the opening fence.
  int IndentCount = 0;
};

}  // namespace Zarodor::Syntax
