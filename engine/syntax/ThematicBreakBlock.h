#pragma once

#include "engine/helpers/StringSlice.h"
#include "engine/syntax/LeafBlock.h"

namespace Zarodor::Syntax {

/// A thematic break ("***", "- - -", "___").
class ThematicBreakBlock : public LeafBlock {
 public:
  /// The stored kind of this class's nodes (see `NodeType`).
  static constexpr Syntax::NodeType ClassNodeType = Syntax::NodeType::ThematicBreakBlock;

  explicit ThematicBreakBlock(Parsers::BlockParser* parser = nullptr) noexcept : LeafBlock(parser) {
    SetNodeType(ClassNodeType);
  }

  int ThematicCharCount = 0;
  char ThematicChar = '\0';
  /// The rule as written.
  Helpers::StringSlice Content;
};

}  // namespace Zarodor::Syntax
