#pragma once

#include "engine/syntax/LeafBlock.h"

namespace Zarodor::Syntax {

/// Added to an empty document to carry its trivia (the blank lines of an empty text).
class EmptyBlock : public LeafBlock {
 public:
  explicit EmptyBlock(Parsers::BlockParser* parser = nullptr) noexcept : LeafBlock(parser) {
    SetNodeType(Syntax::NodeType::EmptyBlock);
  }
};

}  // namespace Zarodor::Syntax
