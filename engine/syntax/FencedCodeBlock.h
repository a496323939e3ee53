#pragma once

#include "engine/helpers/NewLine.h"
#include "engine/helpers/SizeIs.h"
#include "engine/syntax/CodeBlock.h"
#include "engine/syntax/IFencedBlock.h"

namespace Zarodor::Syntax {

/// A fenced code block (``` or ~~~). It cannot be broken by a blank line.
class FencedCodeBlock : public CodeBlock, public IFencedBlock {
 public:
  /// The stored kind of this class's nodes (see `NodeType`).
  static constexpr Syntax::NodeType ClassNodeType = Syntax::NodeType::FencedCodeBlock;

  /// Trivia of a fenced code block (its fence slices are in the `IFencedBlock` record).
  struct TriviaProperties {
    /// The line ending of the opening fence line.
    Helpers::NewLine InfoNewLine = Helpers::NewLine::None;
  };

  explicit FencedCodeBlock(Parsers::BlockParser* parser = nullptr) noexcept : CodeBlock(parser) {
    IsBreakable = false;
    SetNodeType(ClassNodeType);
  }

  /// Indent of the opening fence.
  int IndentCount = 0;

  /// Told by the arena that made the block: the fence trivia record is made there too.
  void PlacedInArena(Helpers::Arena& arena) noexcept {
    CodeBlock::PlacedInArena(arena);
    UseArenaForFenceTrivia(arena);
  }
};

}  // namespace Zarodor::Syntax

// Holds only views, numbers and links; its store, events, line arrays, line list and fence
// trivia are the arena's once Arena::New made it there: the arena need not run its destructor. A
// new member anywhere in the class chain changes the size checked here: make sure it owns nothing,
// then update it.
static_assert(Zarodor::Helpers::SizeIs<sizeof(Zarodor::Syntax::FencedCodeBlock), 200>());
template <>
inline constexpr bool Zarodor::Helpers::ArenaSkipsDestructor<Zarodor::Syntax::FencedCodeBlock> =
    true;
