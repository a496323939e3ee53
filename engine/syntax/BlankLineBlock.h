#pragma once

#include "engine/helpers/SizeIs.h"
#include "engine/syntax/Block.h"
#include "engine/syntax/LeafBlock.h"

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

  /// The leaf that was open when the blank line came, and how many lines it held then: when it
  /// took a line after the blank one (an indented code block, an HTML comment), the blank line
  /// lies inside it and separates nothing.
  LeafBlock* OpenLeaf = nullptr;
  int OpenLeafLines = 0;
  /// The block that followed the blank line in its item left the tree when it closed (a
  /// paragraph of link reference definitions only): the blank line still set it apart.
  bool FollowedByRemovedBlock = false;

  /// Whether the blank line lies inside the leaf that was open when it came. The blank line
  /// itself may have gone into the leaf: a line after it makes two more.
  bool IsInsideLeaf() const noexcept {
    return OpenLeaf != nullptr && OpenLeaf->Lines.Count() >= OpenLeafLines + 2;
  }
};

}  // namespace Zarodor::Syntax

// Holds only numbers and links; its store and events are the arena's once Arena::New made it
// there: the arena need not run its destructor. A new member anywhere in
// the class chain changes the size checked here: make sure it owns nothing, then update it.
static_assert(Zarodor::Helpers::SizeIs<sizeof(Zarodor::Syntax::BlankLineBlock), 80>());
template <>
inline constexpr bool Zarodor::Helpers::ArenaSkipsDestructor<Zarodor::Syntax::BlankLineBlock> =
    true;
