#pragma once

#include "engine/syntax/LeafBlock.h"

namespace Zarodor::Syntax {

/// Added to an empty document to carry its trivia (the blank lines of an empty text).
class EmptyBlock : public LeafBlock {
 public:
  /// The stored kind of this class's nodes (see `NodeType`).
  static constexpr Syntax::NodeType ClassNodeType = Syntax::NodeType::EmptyBlock;

  explicit EmptyBlock(Parsers::BlockParser* parser = nullptr) noexcept : LeafBlock(parser) {
    SetNodeType(ClassNodeType);
  }
};

}  // namespace Zarodor::Syntax
