#pragma once

#include "engine/helpers/StringSlice.h"
#include "engine/syntax/LeafBlock.h"

namespace Zarodor::Syntax {

/// A thematic break ("***", "- - -", "___").
class ThematicBreakBlock : public LeafBlock {
 public:
  explicit ThematicBreakBlock(Parsers::BlockParser* parser = nullptr) noexcept : LeafBlock(parser) {
    SetNodeType(Syntax::NodeType::ThematicBreakBlock);
  }

  int ThematicCharCount = 0;
  char ThematicChar = '\0';
  /// The rule as written.
  Helpers::StringSlice Content;
};

}  // namespace Zarodor::Syntax
