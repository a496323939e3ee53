#pragma once

#include "engine/helpers/SizeIs.h"
#include "engine/syntax/ContainerBlock.h"

namespace Zarodor::Extensions::Tables {

/// A row of a table; its children are `TableCell`s only.
class TableRow : public Syntax::ContainerBlock {
 public:
  explicit TableRow(Parsers::BlockParser* parser = nullptr) : ContainerBlock(parser) {}

  /// A header row: its cells are written as `th`.
  bool IsHeader = false;
};

}  // namespace Zarodor::Extensions::Tables

// Holds only numbers and tree links; its store, events and child array are the arena's once
// Arena::New made it there: the arena need not run its destructor. A new member anywhere in the
// class chain changes the size checked here: make sure it owns nothing, then update it.
static_assert(Zarodor::Helpers::SizeIs<sizeof(Zarodor::Extensions::Tables::TableRow), 96>());
template <>
inline constexpr bool
    Zarodor::Helpers::ArenaSkipsDestructor<Zarodor::Extensions::Tables::TableRow> = true;
