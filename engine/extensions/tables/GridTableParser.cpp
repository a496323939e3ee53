/*
 * Parses tables drawn with '+', '-' and '|' line by line, reading the text of each cell as blocks
 * of its own. The opening line fixes the columns; each later table line is indexed against them in
 * the `GridTableState` attached to the table, then feeds the open cells or, as a separator, ends
 * the row. Open cells are held in `ColumnSlices`, and one marked as not closable is carried into
 * the next row. The source lines are kept as well, so that a table found invalid at its end can be
 * turned back into a paragraph.
 */
#include "engine/extensions/tables/GridTableParser.h"

#include <algorithm>
#include <vector>

#include "engine/extensions/tables/GridTableState.h"
#include "engine/extensions/tables/Table.h"
#include "engine/extensions/tables/TableCell.h"
#include "engine/extensions/tables/TableHelper.h"
#include "engine/extensions/tables/TableRow.h"
#include "engine/helpers/CharHelper.h"
#include "engine/parsers/BlockProcessor.h"
#include "engine/syntax/ParagraphBlock.h"
#include "engine/syntax/TypeTest.h"

namespace Zarodor::Extensions::Tables {

using Helpers::StringSlice;
using Parsers::BlockProcessor;
using Parsers::BlockState;

namespace {

// The table must be one that `TryOpen` made: the state is attached there, before the block is
// pushed, and is dereferenced here directly.
GridTableState& StateOf(const Table& table) {
  return *table.GetData<GridTableState>(Syntax::TypeKey<GridTableState>());
}

// The text indexes `from`..`to` (inclusive) of `line`, clipped to the line.
StringSlice Segment(const StringSlice& line, int from, int to) {
  // Only the end is clipped: a `from` past the line gives a slice whose start lies after its end,
  // which the loops here read as empty.
  return StringSlice(line.Text, from, std::min(to, int{line.End}), line.NewLine);
}

// Whether `slice` holds more than white space and table drawing.
bool HoldsText(const StringSlice& slice) {
  for (int i = slice.Start; i <= slice.End; ++i) {
    const char c = slice.Text[static_cast<std::size_t>(i)];
    if (c != ' ' && c != '\t' && c != '|' && c != '+' && c != '-' && c != '=' && c != ':') {
      return true;
    }
  }
  return false;
}

bool IsSeparatorChar(char c) { return c == '-' || c == ':' || c == '='; }

// Whether `slice` holds only '-', ':' and '='.
bool IsRowSeparator(const StringSlice& slice) {
  for (int i = slice.Start; i <= slice.End; ++i) {
    if (!IsSeparatorChar(slice.Text[static_cast<std::size_t>(i)])) return false;
  }
  // An empty slice also gets here and counts as a separator; `IsSeparatorSegment` therefore rules
  // out emptiness before it asks.
  return true;
}

// Whether line[from..to], clipped to the line and trimmed of white space, is a non-empty run of
// '-', ':' and '=': a column's part of a row separator. ASCII text is read in one pass; a
// non-ASCII character may be white space, which the slice's trim knows.
bool IsSeparatorSegment(const StringSlice& line, int from, int to) {
  const std::string_view text = line.Text;
  const int end = std::min(to, int{line.End});
  const auto at = [&](int i) { return text[static_cast<std::size_t>(i)]; };
  // For " --- " the three loops stop at 1, 4 and 5, past the end, so it is a separator; for "-- -"
  // they stop at 2 and then at the second run, which is ASCII, so it is not.
  int i = from;
  while (i <= end && Helpers::CharHelper::IsWhitespace(at(i))) ++i;
  const int run = i;
  while (i <= end && IsSeparatorChar(at(i))) ++i;
  if (i > run) {
    while (i <= end && Helpers::CharHelper::IsWhitespace(at(i))) ++i;
  }
  // A blank segment reaches the end with `i == run` and is no separator.
  if (i > end) return i > run;
  if (static_cast<unsigned char>(at(i)) < 0x80) return false;
  StringSlice segment = Segment(line, from, to);
  segment.Trim();
  return !segment.IsEmptyOrWhitespace() && IsRowSeparator(segment);
}

}  // namespace

// Only '+' opens a table; lines starting with '|' matter once one is open, in `TryContinue`.
GridTableParser::GridTableParser() { OpeningCharacters = {U'+'}; }

// Reads the line on a copy, so a refusal leaves the processor's line where it was, and makes no
// node until the whole line has been accepted.
BlockState GridTableParser::TryOpen(BlockProcessor& processor) {
  if (processor.IsCodeIndent()) return BlockState::None;

  StringSlice line = processor.Line();
  const int lineStart = line.Start;
  // Offsets of the two '+' borders from the line's start. Neighbours share a border: "+---+-----+"
  // gives 0 to 4 and 4 to 10.
  struct Column {
    int Start;
    int End;
    std::optional<TableColumnAlign> Alignment;
  };
  std::vector<Column> columns;
  // The first line holds only ASCII ('+', '-', ':' and spaces): bytes are code points here.
  // It ends with a '+': a line such as "+ -" is a list item.
  bool closed = false;
  while (line.CurrentChar() == '+') {
    const int columnStart = line.Start;
    line.NextChar();
    line.TrimStart();
    if (line.IsEmpty()) {
      closed = true;
      break;
    }
    char delimiter = '-';
    std::optional<TableColumnAlign> alignment;
    int dashes = 0;
    if (!TableHelper::ParseColumnHeaderDetect(line, delimiter, alignment, dashes)) {
      return BlockState::None;
    }
    // Room for a usual table at once, taken only once a column is sure.
    if (columns.empty()) columns.reserve(8);
    columns.push_back(Column{columnStart - lineStart, line.Start - lineStart, alignment});
  }
  // Anything but a '+' after a column ends the loop with `closed` still false, so such a line
  // opens no table.
  if (!closed || columns.empty()) return BlockState::None;

  auto* state = processor.New<GridTableState>();
  state->ColumnSlices.reserve(columns.size());
  for (const Column& column : columns) state->AddColumn(column.Start, column.End, column.Alignment);
  state->AddLine(processor.Line());

  auto* table = processor.New<Table>(this);
  table->SetLine(processor.LineIndex());
  table->SetColumn(processor.Column());
  table->Span = Syntax::SourceSpan(lineStart, processor.Line().End);
  table->SetData(Syntax::TypeKey<GridTableState>(), state);

  table->ColumnDefinitions.reserve(columns.size());
  // Widths are percentages of the characters between the borders: columns 0 to 4 and 4 to 10 hold
  // 3 and 5, total 8, giving 37.5 and 62.5.
  float total = 0;
  for (const Column& column : columns) total += static_cast<float>(column.End - column.Start - 1);
  for (const Column& column : columns) {
    TableColumnDefinition definition;
    definition.Width = static_cast<float>(column.End - column.Start - 1) * 100.0f / total;
    definition.Alignment = column.Alignment;
    table->ColumnDefinitions.push_back(definition);
  }

  processor.PushNewBlock(table);
  return BlockState::ContinueDiscard;
}

// A '|' line always belongs to the table; a '+' line does so only if it fits the columns. Any
// other line ends the table here.
BlockState GridTableParser::TryContinue(BlockProcessor& processor, Syntax::Block& block) {
  auto& table = static_cast<Table&>(block);
  GridTableState& state = StateOf(table);
  const char c = processor.CurrentChar();
  const int lineStart = processor.Start();
  if (c == '+' || c == '|') {
    // Must come before the separator test and both handlers, which look positions up in this line
    // through `IndexAt` and `CharAt`.
    state.IndexLine(processor.Line(), lineStart);
    if (c == '|' || IsSeparatorOfColumns(processor.Line(), state)) {
      // Kept before the line is handled, so that `Undo` can restore each line the table took.
      state.AddLine(processor.Line());
      table.UpdateSpanEnd(processor.Line().End);
      return c == '+' ? HandleNewRow(processor, state, table, lineStart)
                      : HandleContents(processor, state, table, lineStart);
    }
  }
  EndTable(processor, state, table);
  // The line is not the table's: whatever reads it next measures its indent from where it began.
  processor.GoToIndentStart();
  return BlockState::Break;
}

bool GridTableParser::Close(BlockProcessor& processor, Syntax::Block& block) {
  if (auto* table = Syntax::As<Table>(&block)) EndTable(processor, StateOf(*table), *table);
  return true;
}

// Closes what is still open and then decides whether the table stands. Run again on the same table
// it adds no row, since the first run left no current cell.
void GridTableParser::EndTable(BlockProcessor& processor, GridTableState& state, Table& table) {
  TerminateCurrentRow(processor, state, table, RowEnd::LastRow);
  if (state.HasTextBeyondColumns || !table.IsValid()) {
    Undo(processor, state, table);
  } else {
    state.ReleaseLines();
  }
}

// The order matters: the row-span step sets `CanClose` and the column-span step sets
// `CurrentColumnSpan`, and `TerminateCurrentRow` reads both to choose which cells end.
BlockState GridTableParser::HandleNewRow(BlockProcessor& processor, GridTableState& state,
                                         Table& table, int lineStart) {
  bool isHeader = false;
  bool hasRowSpan = false;
  SetRowSpanState(processor.Line(), state, lineStart, isHeader, hasRowSpan);
  SetColumnSpanState(processor.Line(), state);
  TerminateCurrentRow(processor, state, table, RowEnd::Continues);
  if (isHeader) {
    // Runs after the row was added, so the row just above the '=' line becomes a header along with
    // all earlier ones.
    for (int i = 0; i < table.Count(); ++i) table.RowAt(i).IsHeader = true;
  }
  // The separator line also carries text of the cells that span it, which still has to be fed to
  // them.
  if (hasRowSpan) HandleContents(processor, state, table, lineStart);
  return BlockState::ContinueDiscard;
}

void GridTableParser::SetRowSpanState(const StringSlice& line, GridTableState& state, int lineStart,
                                      bool& isHeader, bool& hasRowSpan) {
  // The first column alone decides: "+===" has '=' at offset 1 and "+:==" at offset 2.
  isHeader = line.PeekCharExtra(lineStart + 1 - line.Start) == '=' ||
             line.PeekCharExtra(lineStart + 2 - line.Start) == '=';
  hasRowSpan = false;
  for (GridTableState::ColumnSlice& column : state.ColumnSlices) {
    if (column.CurrentCell == nullptr) continue;
    if (!IsSeparatorSegment(line, state.IndexAt(column.Start + 1), state.IndexAt(column.End) - 1)) {
      hasRowSpan = true;
      // One more row for each separator line the cell crosses; clearing `CanClose` keeps it open
      // when the row is ended.
      column.CurrentCell->RowSpan++;
      column.CurrentCell->CanClose = false;
    } else {
      column.CurrentCell->CanClose = true;
    }
  }
}

bool GridTableParser::IsSeparatorOfColumns(const StringSlice& line, const GridTableState& state) {
  // Under each column: a run of '-', ':' or '=', or anything at all where a cell is open to
  // span into the next row (its text or white space).
  for (const GridTableState::ColumnSlice& column : state.ColumnSlices) {
    if (column.CurrentCell != nullptr) continue;
    if (!IsSeparatorSegment(line, state.IndexAt(column.Start + 1), state.IndexAt(column.End) - 1)) {
      return false;
    }
  }
  return true;
}

// Gives each column that has a border at its start the number of columns up to the next border,
// and the others 0. With columns starting at 0, 4 and 10, a line with '|' at 0 and 10 but not at 4
// yields 2, 0, 1. The old values are kept for `CanContinueRow`.
void GridTableParser::SetColumnSpanState(const StringSlice& line, GridTableState& state) {
  for (GridTableState::ColumnSlice& column : state.ColumnSlices) {
    column.PreviousColumnSpan = column.CurrentColumnSpan;
    column.CurrentColumnSpan = 0;
  }
  GridTableState::ColumnSlice* last = nullptr;
  for (GridTableState::ColumnSlice& column : state.ColumnSlices) {
    const char c = state.CharAt(line, column.Start);
    if (c == '|' || c == '+') last = &column;
    if (last != nullptr) last->CurrentColumnSpan++;
  }
}

// Compares the spans of the last two lines: "| a | b |" followed by "| c     |" goes from 1, 1 to
// 2, 0 and so cannot continue.
bool GridTableParser::CanContinueRow(const GridTableState& state) {
  return std::all_of(state.ColumnSlices.begin(), state.ColumnSlices.end(),
                     [](const GridTableState::ColumnSlice& column) {
                       return column.PreviousColumnSpan == column.CurrentColumnSpan;
                     });
}

// Cuts the line into one segment per cell and passes each to the child processor of the column the
// cell starts in. On a '+' line, called from `HandleNewRow`, only segments that are not separators
// are passed on.
BlockState GridTableParser::HandleContents(BlockProcessor& processor, GridTableState& state,
                                           Table& table, int lineStart) {
  const StringSlice& line = processor.Line();
  const bool separatorLine = processor.CurrentChar() == '+';
  SetColumnSpanState(line, state);
  // A change of the column layout between two content lines starts a new row.
  if (!separatorLine && !CanContinueRow(state)) {
    TerminateCurrentRow(processor, state, table, RowEnd::Continues);
  }

  auto& columns = state.ColumnSlices;
  const auto count = static_cast<int>(columns.size());
  for (int i = 0; i < count;) {
    GridTableState::ColumnSlice& column = columns[static_cast<std::size_t>(i)];
    const int next = i + column.CurrentColumnSpan;
    // A span of 0 would leave `i` unchanged and the loop would never end.
    if (next == i) break;

    const int segmentStart = state.IndexAt(column.Start + 1);
    int segmentEnd = 0;
    if (next < count) {
      segmentEnd = state.IndexAt(columns[static_cast<std::size_t>(next)].Start) - 1;
    } else {
      const int end = columns.back().End;
      const char atEnd = state.CharAt(line, end);
      if (atEnd == '|' || (separatorLine && atEnd == '+')) {
        segmentEnd = state.IndexAt(end) - 1;
        // Text after the closing border condemns the table: `EndTable` sees the flag and turns
        // everything back into a paragraph.
        if (HoldsText(Segment(line, state.IndexAt(end) + 1, line.End))) {
          state.HasTextBeyondColumns = true;
        }
      } else if (line.Text[static_cast<std::size_t>(line.End)] == '|') {
        // The line's last '|' is not under the column's end but still closes the cell, so it is
        // left out of the text.
        segmentEnd = line.End - 1;
      } else {
        // With no closing border the last cell takes the rest of the line.
        segmentEnd = line.End;
      }
    }
    StringSlice segment = Segment(line, segmentStart, segmentEnd);
    TableHelper::TrimEnd(segment);
    if (separatorLine && IsRowSeparator(segment)) {
      i = next;
      continue;
    }

    // Only the first line of a cell makes it and fixes its column span; later lines of the row
    // find it here and add to the same blocks.
    if (column.CurrentCell == nullptr) {
      auto* cell = processor.New<TableCell>(this);
      cell->ColumnSpan = column.CurrentColumnSpan;
      cell->ColumnIndex = i;
      cell->SetColumn(column.Start);
      cell->SetLine(processor.LineIndex());
      cell->Span = Syntax::SourceSpan(state.IndexAt(column.Start), state.IndexAt(column.End));
      column.CurrentCell = cell;
      if (!column.Child) column.Child.emplace(processor.CreateChild());
      (*column.Child)->Open(cell);
    }

    Parsers::BlockLineDriver& child = *column.Child;
    child.BeginLine(segment, column.Start + 1, processor.LineIndex(), lineStart);
    child.TryContinueBlocks();
    child.TryOpenBlocks();
    child.CloseAll(/*force=*/false);
    i = next;
  }
  return BlockState::ContinueDiscard;
}

// Gathers the open cells into a row and closes those that may end. Cells spanning further down
// stay current, with their child still open, unless this is the last row.
void GridTableParser::TerminateCurrentRow(BlockProcessor& processor, GridTableState& state,
                                          Table& table, RowEnd end) {
  const bool lastRow = end == RowEnd::LastRow;
  TableCell* firstOpen = nullptr;
  TableCell* lastOpen = nullptr;
  for (const GridTableState::ColumnSlice& column : state.ColumnSlices) {
    if (column.CurrentCell == nullptr) continue;
    if (firstOpen == nullptr) firstOpen = column.CurrentCell;
    lastOpen = column.CurrentCell;
  }

  TableRow* row = nullptr;
  for (GridTableState::ColumnSlice& column : state.ColumnSlices) {
    TableCell* cell = column.CurrentCell;
    // The last row closes every cell, also one that was to span further down: its blocks are
    // closed and its processor goes back to the pool.
    const bool closes = cell != nullptr && (cell->CanClose || lastRow);
    if (cell != nullptr) {
      if (row == nullptr) {
        row = processor.New<TableRow>();
        row->SetLine(firstOpen->Line());
        row->Span = Syntax::SourceSpan(firstOpen->Span.Start, lastOpen->Span.End);
      }
      // A cell spanning rows already has the row it began in as parent, so it is not added a
      // second time.
      if (cell->Parent() == nullptr) row->Add(cell);
      if (closes && column.Child) (*column.Child)->Close(cell);
    }
    if (column.Child && (cell == nullptr || closes)) {
      if (lastRow) {
        column.Child.reset();
      } else {
        // A fresh child for the column's next cell: the same processor, emptied, saves a trip
        // through the shared pool per cell.
        column.Child->Restart();
      }
    }
    if (lastRow || column.CurrentColumnSpan == 0 || closes) column.CurrentCell = nullptr;
  }
  // A row that met only cells spanning down from above holds none of its own and is dropped.
  if (row != nullptr && row->Count() > 0) table.Add(row);
}

// Swaps the table for a paragraph holding the kept source lines, owned by the first paragraph
// parser in the list, or by none if there is no such parser.
void GridTableParser::Undo(BlockProcessor& processor, GridTableState& state, Table& table) {
  Parsers::BlockParser* paragraphParser = nullptr;
  for (const auto& parser : *processor.Parsers()) {
    if (parser->IsParagraphParser()) {
      paragraphParser = parser.get();
      break;
    }
  }
  auto* paragraph = processor.New<Syntax::ParagraphBlock>(paragraphParser);
  state.MoveLinesTo(paragraph->Lines);
  // Where the table began, as the paragraph its lines would have been: a line after it is told
  // from a lazy continuation by its column.
  paragraph->SetLine(table.Line());
  paragraph->SetColumn(table.Column());
  paragraph->Span = table.Span;
  processor.Replace(&table, paragraph);
}

}  // namespace Zarodor::Extensions::Tables
