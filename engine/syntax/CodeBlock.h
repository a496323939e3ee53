#pragma once

#include <vector>

#include "engine/helpers/ArenaAllocator.h"
#include "engine/helpers/SizeIs.h"
#include "engine/helpers/StringSlice.h"
#include "engine/syntax/LeafBlock.h"

namespace Zarodor::Syntax {

/// An indented code block, and the base of fenced ones.
class CodeBlock : public LeafBlock {
 public:
  /// The stored kind of this class's nodes (see `NodeType`).
  static constexpr Syntax::NodeType ClassNodeType = Syntax::NodeType::CodeBlock;

  /// The indentation taken from one line of an indented code block.
  struct CodeBlockLine {
    Helpers::StringSlice TriviaBefore;
  };

  /// One entry per line of an indented code block; in the block's arena once it has one.
  using CodeBlockLineList = std::vector<CodeBlockLine, Helpers::ArenaAllocator<CodeBlockLine>>;

  explicit CodeBlock(Parsers::BlockParser* parser = nullptr) noexcept : LeafBlock(parser) {
    SetNodeType(ClassNodeType);
  }

  /// Filled by the indented-code parser (the indentation only with trivia tracking).
  CodeBlockLineList CodeBlockLines;

  /// Told by the arena that made the block: the line list is made there too.
  void PlacedInArena(Helpers::Arena& arena) noexcept {
    LeafBlock::PlacedInArena(arena);
    CodeBlockLines = CodeBlockLineList(Helpers::ArenaAllocator<CodeBlockLine>(&arena));
  }
};

}  // namespace Zarodor::Syntax

// Holds only views, numbers and links; its store, events, line arrays and line list are the
// arena's once Arena::New made it there (the list keeps the arena's allocator): the arena need not
// run its destructor. A new member anywhere in the class chain changes the size checked here: make
// sure it owns nothing, then update it.
static_assert(Zarodor::Helpers::SizeIs<sizeof(Zarodor::Syntax::CodeBlock), 128>());
template <>
inline constexpr bool Zarodor::Helpers::ArenaSkipsDestructor<Zarodor::Syntax::CodeBlock> = true;
