#pragma once

#include "engine/syntax/Block.h"

namespace Zarodor::Syntax {

/// A closed marker for a blank line, placed by the list parsers and removed again when the list
/// closes. Neither a leaf nor a container.
class BlankLineBlock : public Block {
 public:
  BlankLineBlock() noexcept : Block(nullptr) {
    IsOpen = false;
    SetNodeType(Syntax::NodeType::BlankLineBlock);
  }
};

}  // namespace Zarodor::Syntax
