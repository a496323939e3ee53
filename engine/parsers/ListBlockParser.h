#pragma once

#include <optional>

#include "engine/helpers/CharacterMap.h"
#include "engine/helpers/OrderedList.h"
#include "engine/parsers/BlockParser.h"
#include "engine/parsers/ListItemParser.h"

namespace Zarodor::Syntax {
class ListBlock;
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

  // The steps of TryParseListItem, in order.
  struct ItemStart;
  // The item parser of the character at the cursor, if any.
  ListItemParser* ItemParserAtCursor(BlockProcessor& processor) const;
  // Reads the marker and where it stands; the cursor is left after it.
  static bool ReadMarker(BlockProcessor& processor, ListItemParser& itemParser,
                         const Syntax::ListBlock* list, ListInfo& info, ItemStart& start);
  // The content column after the marker; false when the marker is followed by neither white
  // space nor the end of the line.
  static bool MeasureContentColumn(BlockProcessor& processor, ItemStart& start);
  // Whether the item may end the paragraph the line would otherwise continue; `block` is the
  // item or list the line continues, if any.
  static bool MayInterrupt(BlockProcessor& processor, const Syntax::Block* block,
                           const ListInfo& info, const ItemStart& start);
  void PushItem(BlockProcessor& processor, const ListInfo& info, const ItemStart& start,
                const Helpers::StringSlice& triviaBefore);
  // Closes the previous item; the new one joins its list when the markers agree, otherwise
  // goes into a new list.
  void JoinOrOpenList(BlockProcessor& processor, Syntax::ListBlock* list,
                      Syntax::ListItemBlock* previousItem, const ListInfo& info,
                      const ItemStart& start);
};

}  // namespace Zarodor::Parsers
