#pragma once

#include "engine/helpers/SizeIs.h"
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

// Holds only numbers and links; its store and events are the arena's once Arena::New made it
// there: the arena need not run its destructor. A new member anywhere in
// the class chain changes the size checked here: make sure it owns nothing, then update it.
static_assert(Zarodor::Helpers::SizeIs<sizeof(Zarodor::Syntax::BlankLineBlock), 72>());
template <>
inline constexpr bool Zarodor::Helpers::ArenaSkipsDestructor<Zarodor::Syntax::BlankLineBlock> =
    true;
