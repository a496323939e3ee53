#pragma once

#include <vector>

#include "engine/helpers/StringSlice.h"
#include "engine/syntax/LeafBlock.h"

namespace Zarodor::Syntax {

/// An indented code block, and the base of fenced ones.
class CodeBlock : public LeafBlock {
 public:
  /// The stored kind of this class's nodes (see `NodeType`).
  static constexpr Syntax::NodeType ClassNodeType = Syntax::NodeType::CodeBlock;

  /// The indentation taken from one line of an indented code block.
  struct CodeBlockLine {
    Helpers::StringSlice TriviaBefore;
  };

  explicit CodeBlock(Parsers::BlockParser* parser = nullptr) noexcept : LeafBlock(parser) {
    SetNodeType(ClassNodeType);
  }

  /// Filled by the indented-code parser (with trivia tracking).
  std::vector<CodeBlockLine> CodeBlockLines;
};

}  // namespace Zarodor::Syntax
