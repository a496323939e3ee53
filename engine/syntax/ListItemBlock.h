#pragma once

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
