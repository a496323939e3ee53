#pragma once

#include "engine/helpers/SizeIs.h"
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

// Holds only views, numbers and links; its store, events and line arrays are the arena's
// once Arena::New made it there: the arena need not run its destructor. A new member anywhere in
// the class chain changes the size checked here: make sure it owns nothing, then update it.
static_assert(Zarodor::Helpers::SizeIs<sizeof(Zarodor::Syntax::ParagraphBlock), 96>());
template <>
inline constexpr bool Zarodor::Helpers::ArenaSkipsDestructor<Zarodor::Syntax::ParagraphBlock> =
    true;
