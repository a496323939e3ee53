#pragma once

#include "engine/parsers/BlockParser.h"

namespace Zarodor::Helpers {
struct StringSlice;
}  // namespace Zarodor::Helpers

namespace Zarodor::Extensions::Tables {

class GridTableState;
class Table;

/// Grid tables: a first line such as `+-----+---+` fixes the columns, '|' lines carry cell text
/// and further '+' lines end rows. Each column parses its cell's text with a child block
/// processor, so cells hold any blocks. A table that turns out invalid becomes a paragraph of
/// its lines again.
class GridTableParser : public Parsers::BlockParser {
 public:
  GridTableParser();

  Parsers::BlockState TryOpen(Parsers::BlockProcessor& processor) override;
  Parsers::BlockState TryContinue(Parsers::BlockProcessor& processor,
                                  Syntax::Block& block) override;
  bool Close(Parsers::BlockProcessor& processor, Syntax::Block& block) override;

 private:
  /// Whether the row has ended for the row below (one argument of `TerminateCurrentRow`).
  enum class RowEnd { Continues, LastRow };

  Parsers::BlockState HandleNewRow(Parsers::BlockProcessor& processor, GridTableState& state,
                                   Table& table, int lineStart);
  Parsers::BlockState HandleContents(Parsers::BlockProcessor& processor, GridTableState& state,
                                     Table& table, int lineStart);
  static void SetRowSpanState(const Helpers::StringSlice& line, GridTableState& state,
                              int lineStart, bool& isHeader, bool& hasRowSpan);
  static void SetColumnSpanState(const Helpers::StringSlice& line, GridTableState& state);
  static bool CanContinueRow(const GridTableState& state);
  /// Whether a '+' line ends rows of this table's columns, rather than being text that starts
  /// with '+' (which ends the table).
  static bool IsSeparatorOfColumns(const Helpers::StringSlice& line, const GridTableState& state);
  void TerminateCurrentRow(Parsers::BlockProcessor& processor, GridTableState& state, Table& table,
                           RowEnd end);
  void EndTable(Parsers::BlockProcessor& processor, GridTableState& state, Table& table);
  static void Undo(Parsers::BlockProcessor& processor, GridTableState& state, Table& table);
};

}  // namespace Zarodor::Extensions::Tables
