#pragma once

#include <optional>

#include "engine/helpers/CharacterMap.h"
#include "engine/helpers/OrderedList.h"
#include "engine/parsers/BlockParser.h"
#include "engine/parsers/ListItemParser.h"

namespace Zarodor::Syntax {
class ListItemBlock;
}  // namespace Zarodor::Syntax

namespace Zarodor::Parsers {

/// Opens and continues bullet and ordered lists. Markers are read by the item parsers, looked
/// up by the character at the cursor; item continuation is decided by indentation; blank lines
/// are recorded as markers inside the items until the list closes and decides whether it is
/// loose.
///
/// The parser declares no opening characters: it is a global parser, tried on every line after
/// the parsers of the character at the cursor.
class ListBlockParser : public BlockParser {
 public:
  /// With the bullet parser and the decimal parser.
  ListBlockParser();

  /// The item parsers by opening character; filled by `Initialize` from `ItemParsers`.
  std::optional<Helpers::CharacterMap<ListItemParser*>> ItemParsersByChar;

  /// The item parsers; extensions add theirs before the pipeline is built.
  Helpers::OrderedList<ListItemParser> ItemParsers;

  /// Builds `ItemParsersByChar`. An item parser without opening characters, or two item
  /// parsers sharing one, raise InvalidOperationException.
  void Initialize() override;

  BlockState TryOpen(BlockProcessor& processor) override;
  BlockState TryContinue(BlockProcessor& processor, Syntax::Block& block) override;
  bool Close(BlockProcessor& processor, Syntax::Block& block) override;

 private:
  BlockState OpenBreakOrItem(BlockProcessor& processor);
  BlockState ContinueItem(BlockProcessor& processor, Syntax::Block& block);
  BlockState TryContinueListItem(BlockProcessor& processor, Syntax::ListItemBlock& item);
  BlockState TryParseListItem(BlockProcessor& processor, Syntax::Block* block);
};

}  // namespace Zarodor::Parsers
