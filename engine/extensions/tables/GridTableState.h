#pragma once

#include <optional>
#include <vector>

#include "engine/extensions/tables/TableColumnAlign.h"
#include "engine/helpers/CompactStringView.h"
#include "engine/helpers/NewLine.h"
#include "engine/helpers/StringLineGroup.h"
#include "engine/helpers/StringSlice.h"
#include "engine/parsers/BlockProcessor.h"

namespace Zarodor::Extensions::Tables {

class TableCell;

/// The state of one grid table while it is parsed, attached to its `Table` under the key of
/// this type.
class GridTableState {
 public:
  /// One column of the first line, with the cell open in it.
  class ColumnSlice {
   public:
    /// The driver of the child processor parsing the content of this column's current cell.
    std::optional<Parsers::BlockLineDriver> Child;
    TableCell* CurrentCell = nullptr;
    /// Code points from the line's first character to the column's left '+'.
    int Start = 0;
    /// Code points from the line's first character to the column's right '+' (or one past the
    /// first line's end).
    int End = 0;
    /// Columns covered by the cell that starts in this column on the current line (0: none).
    int CurrentColumnSpan = -1;
    /// `CurrentColumnSpan` of the previous line.
    int PreviousColumnSpan = 0;
    std::optional<TableColumnAlign> Alignment;
  };

  std::vector<ColumnSlice> ColumnSlices;
  /// A content line held text beyond the last column, which no cell can take: the table is
  /// turned back into a paragraph so that the text is not lost.
  bool HasTextBeyondColumns = false;

  /// Records `line` among the table's lines, for turning the table back into a paragraph.
  void AddLine(const Helpers::StringSlice& line);
  /// Adds the recorded lines to `lines` as a paragraph's (line number, position and column 0)
  /// and drops the record.
  void MoveLinesTo(Helpers::StringLineGroup& lines);
  /// Drops the recorded lines: the table stays a table.
  void ReleaseLines() noexcept;
  void AddColumn(int start, int end, std::optional<TableColumnAlign> alignment);

  /// Maps code-point offsets from `lineStart` on `line` to text indexes, for the line being read.
  void IndexLine(const Helpers::StringSlice& line, int lineStart);
  /// The text index of the code point `offset` code points after the indexed line's start;
  /// past the line's end, one index per code point beyond it.
  int IndexAt(int offset) const;
  /// The character at `offset` code points after the line's start, '\0' outside the line.
  char CharAt(const Helpers::StringSlice& line, int offset) const;

 private:
  // Recorded lines that follow each other in their text, each right after the ending of the one
  // before, as the lines of a table at the start of its lines do: such a table holds one run for
  // all its lines. A table inside a container, whose lines begin after the container's marks,
  // holds one run per line.
  struct __attribute__((packed)) LineRun {
    int Start;  // of the first line
    int End;    // of the last line
    int Count;
    Helpers::NewLine NewLine;  // of the last line
    // No line of the run holds a line-ending character, so the text shows where each ends.
    bool Joinable;
  };
  // A text and the first run over it. The lines of a table lie in the text of the document, so
  // there is mostly one.
  struct TextRun {
    std::size_t From;
    Helpers::CompactStringView Text;
  };

  // Whether `line` goes on `run` in the same text.
  static bool Follows(const LineRun& run, const Helpers::StringSlice& line);

  std::vector<LineRun> lines_;
  std::vector<TextRun> texts_;
  std::vector<int> codePointStarts_;  // of the indexed line, then its end + 1
  // The start of an indexed line of ASCII only, whose offsets are byte counts; -1 for another
  // line, indexed in `codePointStarts_`.
  int asciiLineStart_ = -1;
};

}  // namespace Zarodor::Extensions::Tables
