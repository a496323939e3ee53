#pragma once

#include "engine/helpers/SizeIs.h"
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

// Holds only views, numbers and links; its store, events and line arrays are the arena's
// once Arena::New made it there: the arena need not run its destructor. A new member anywhere in
// the class chain changes the size checked here: make sure it owns nothing, then update it.
static_assert(Zarodor::Helpers::SizeIs<sizeof(Zarodor::Syntax::ThematicBreakBlock), 128>());
template <>
inline constexpr bool Zarodor::Helpers::ArenaSkipsDestructor<Zarodor::Syntax::ThematicBreakBlock> =
    true;
