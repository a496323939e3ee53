#pragma once

#include <optional>
#include <string_view>

#include "engine/helpers/SizeIs.h"
#include "engine/syntax/ContainerBlock.h"

namespace Zarodor::Syntax {

/// A bullet or ordered list; its children are `ListItemBlock`s.
class ListBlock : public ContainerBlock {
 public:
  /// The stored kind of this class's nodes (see `NodeType`).
  static constexpr Syntax::NodeType ClassNodeType = Syntax::NodeType::ListBlock;

  explicit ListBlock(Parsers::BlockParser* parser = nullptr) : ContainerBlock(parser) {
    SetNodeType(ClassNodeType);
  }

  /// Blank-line markers held by the items.
  int CountAllBlankLines = 0;
  /// Number of an ordered list's first item (without leading zeros); absent for bullets.
  std::optional<std::string_view> OrderedStart;
  /// The number that counts as the default start ("1" for decimal lists).
  std::optional<std::string_view> DefaultOrderedStart;
  /// Consecutive blank lines since the last non-blank line.
  int CountBlankLinesReset = 0;
  /// The bullet character; '1' for decimal lists.
  char BulletType = '\0';
  /// '.' or ')' for ordered lists, '\0' for bullets.
  char OrderedDelimiter = '\0';
  bool IsOrdered = false;
  bool IsLoose = false;
};

}  // namespace Zarodor::Syntax

// Holds only views, numbers and tree links; its store, events and child array are the
// arena's once Arena::New made it there: the arena need not run its destructor. A new member
// anywhere in the class chain changes the size checked here: make sure it owns nothing, then update
// it.
static_assert(Zarodor::Helpers::SizeIs<sizeof(Zarodor::Syntax::ListBlock), 152>());
template <>
inline constexpr bool Zarodor::Helpers::ArenaSkipsDestructor<Zarodor::Syntax::ListBlock> = true;
