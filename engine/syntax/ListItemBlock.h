#pragma once

#include "engine/helpers/SizeIs.h"
#include "engine/helpers/StringSlice.h"
#include "engine/syntax/ContainerBlock.h"

namespace Zarodor::Syntax {

/// One item of a list.
class ListItemBlock : public ContainerBlock {
 public:
  /// The stored kind of this class's nodes (see `NodeType`).
  static constexpr Syntax::NodeType ClassNodeType = Syntax::NodeType::ListItemBlock;

  /// Trivia of an item.
  struct TriviaProperties {
    /// The list marker as written.
    Helpers::StringSlice SourceBullet;
  };

  explicit ListItemBlock(Parsers::BlockParser* parser = nullptr) : ContainerBlock(parser) {
    SetNodeType(ClassNodeType);
  }

  /// Columns from the item start to its content; negative for an item that began empty.
  int ColumnWidth = 0;
  /// The item's number in an ordered list, 0 when absent.
  int Order = 0;

  /// Empty without a trivia record.
  Helpers::StringSlice SourceBullet() const {
    const auto* trivia = TryGetDerivedTrivia<TriviaProperties>();
    return trivia == nullptr ? Helpers::StringSlice::Empty : trivia->SourceBullet;
  }
};

}  // namespace Zarodor::Syntax

// Holds only views, numbers and tree links; its store, events and child array are the
// arena's once Arena::New made it there: the arena need not run its destructor. A new member
// anywhere in the class chain changes the size checked here: make sure it owns nothing, then update
// it.
static_assert(Zarodor::Helpers::SizeIs<sizeof(Zarodor::Syntax::ListItemBlock), 96>());
template <>
inline constexpr bool Zarodor::Helpers::ArenaSkipsDestructor<Zarodor::Syntax::ListItemBlock> = true;
