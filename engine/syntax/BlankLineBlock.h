#pragma once

#include "engine/syntax/Block.h"

namespace Zarodor::Syntax {

/// A closed marker for a blank line, placed by the list parsers and removed again when the list
/// closes. Neither a leaf nor a container.
class BlankLineBlock : public Block {
 public:
  /// The stored kind of this class's nodes (see `NodeType`).
  static constexpr Syntax::NodeType ClassNodeType = Syntax::NodeType::BlankLineBlock;

  BlankLineBlock() noexcept : Block(nullptr) {
    IsOpen = false;
    SetNodeType(ClassNodeType);
  }
};

}  // namespace Zarodor::Syntax
