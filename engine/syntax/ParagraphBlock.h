#pragma once

#include "engine/syntax/LeafBlock.h"

namespace Zarodor::Syntax {

/// A paragraph: a leaf whose lines the inline phase parses.
class ParagraphBlock : public LeafBlock {
 public:
  /// The stored kind of this class's nodes (see `NodeType`).
  static constexpr Syntax::NodeType ClassNodeType = Syntax::NodeType::ParagraphBlock;

  explicit ParagraphBlock(Parsers::BlockParser* parser = nullptr) noexcept : LeafBlock(parser) {
    ProcessInlines = true;
    SetNodeType(ClassNodeType);
  }

  /// `Line` + number of lines - 1.
  int LastLine() const noexcept { return Line() + Lines.Count() - 1; }
};

}  // namespace Zarodor::Syntax
