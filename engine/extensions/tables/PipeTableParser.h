#pragma once

#include <vector>

#include "engine/extensions/tables/PipeTableOptions.h"
#include "engine/extensions/tables/TableColumnDefinition.h"
#include "engine/parsers/IPostInlineProcessor.h"
#include "engine/parsers/InlineParser.h"

namespace Zarodor::Parsers::Inlines {
class LineBreakInlineParser;
}  // namespace Zarodor::Parsers::Inlines

namespace Zarodor::Syntax {
class ParagraphBlock;
namespace Inlines {
class ContainerInline;
class Inline;
}  // namespace Inlines
}  // namespace Zarodor::Syntax

namespace Zarodor::Extensions::Tables {

class PipeTableDelimiterInline;
class Table;
class TableCell;

/// Marks every '|' and every line end of a paragraph, and once the paragraph's inline tree is
/// complete rebuilds it into a `Table` that takes the paragraph's place.
class PipeTableParser : public Parsers::InlineParser, public Parsers::IPostInlineProcessor {
 public:
  /// The state of one paragraph (`GetLeafState`, made when the paragraph's first delimiter or
  /// line end is met).
  class TableState {
   public:
    /// Every pipe delimiter and every recorded line break, in source order. A delimiter turned
    /// back into text by a closing link leaves a null entry; `Previous` and `Next` link the
    /// entries still present, so neighbours are found without a search. They are made when a
    /// link first closes over a pipe (`Link`): most tables never need them.
    std::vector<Syntax::Inlines::Inline*> Delimiters;
    std::vector<int> Previous;
    std::vector<int> Next;
    /// `Previous` and `Next` hold an entry for each of `Delimiters`.
    bool Linked = false;
    /// The line (counted from the paragraph's first line) the parser has reached.
    int LineIndex = 0;
    /// The paragraph cannot be a table.
    bool IsInvalid = false;
    /// The current line holds at least one delimiter.
    bool LineHasPipe = false;

    /// Appends an entry; returns its index.
    int Add(Syntax::Inlines::Inline* entry);
    /// Makes `Previous` and `Next` for the entries so far, unless they are made already.
    void Link();
    /// Clears entry `index` and unlinks it.
    void RemoveAt(int index);
    /// Leaves in `Delimiters` only the entries still present, in order; `Previous` and `Next`
    /// are emptied (and freed when large).
    void KeepPresent();
    /// Frees the lists of a large paragraph: kept for the next paragraph, they would only add
    /// to the peak memory. Small ones keep their room, so most paragraphs allocate nothing.
    void ReleaseLarge();
    /// Back to the state of a paragraph with nothing met yet.
    void ResetForLeaf() noexcept {
      Delimiters.clear();
      Previous.clear();
      Next.clear();
      Linked = false;
      LineIndex = 0;
      IsInvalid = false;
      LineHasPipe = false;
    }
  };

  /// A null `lineBreakParser` gives ArgumentNullException "lineBreakParser"; null options are
  /// replaced by defaults.
  PipeTableParser(Parsers::Inlines::LineBreakInlineParser* lineBreakParser,
                  const PipeTableOptions* options = nullptr);

  Parsers::Inlines::LineBreakInlineParser* LineBreakParser;
  PipeTableOptions Options;

  bool Match(Parsers::InlineProcessor& processor, Helpers::StringSlice& slice) override;

  bool PostProcess(Parsers::InlineProcessor& processor, Syntax::Inlines::Inline* root,
                   Syntax::Inlines::Inline* lastChild, int index, bool isFinalProcessing) override;

  /// The column definitions of the separator line (the line after the first recorded line
  /// break), or none when that line is not a valid separator.
  bool FindHeaderRow(const std::vector<Syntax::Inlines::Inline*>& delimiters,
                     std::vector<TableColumnDefinition>& columns) const;

 private:
  TableState* State(Parsers::InlineProcessor& processor);
  bool MatchLineEnd(Parsers::InlineProcessor& processor, Helpers::StringSlice& slice,
                    TableState& state, bool firstLineFree, int nextLine);
  void PostProcessLink(Parsers::InlineProcessor& processor, TableState& state,
                       Syntax::Inlines::Inline* root, Syntax::Inlines::Inline* lastChild);
  /// Gives the pipes among `entries` still in the tree back as text.
  static void PipesToText(Parsers::InlineProcessor& processor,
                          const std::vector<Syntax::Inlines::Inline*>& entries);
  static void PipeToText(Parsers::InlineProcessor& processor, PipeTableDelimiterInline& pipe);
  bool BuildTable(Parsers::InlineProcessor& processor, Syntax::Inlines::ContainerInline& root,
                  TableState& state, int index);
  /// Makes a row per line and a cell per column. The row at `separatorRow` (-1: none) is
  /// dropped later, so its cells' inlines leave the tree without being made into cells.
  /// A large table's pipes lend their memory to its cells once spent: their entries in
  /// `delimiters` are then null.
  void BuildRows(Parsers::InlineProcessor& processor, Table& table,
                 std::vector<Syntax::Inlines::Inline*>& delimiters, int separatorRow);
  TableCell* MakeCell(Parsers::InlineProcessor& processor, Syntax::Inlines::Inline* first,
                      Syntax::Inlines::Inline* last, std::vector<void*>& spent);
  /// Adds the memory of `entry` to `spent` (and nulls the entry) when it is a pipe that left
  /// the tree and holds nothing, made outside the processor's recycling.
  static void CollectSpentPipe(Syntax::Inlines::Inline*& entry, std::vector<void*>& spent);
  /// Takes the line break at `at` out of the tree once its row is built, and adds the memory
  /// of the pipe at `at` (or of the one that held the line break) to `spent` when free.
  static void CollectSpent(std::vector<Syntax::Inlines::Inline*>& delimiters, std::size_t at,
                           std::vector<void*>& spent);
  /// A T (a cell's node) in the memory of a spent pipe, or a new one.
  template <class T>
  static T* NewInSpent(Parsers::InlineProcessor& processor, std::vector<void*>& spent);
  /// Takes the inlines from `first` up to the next line break or '|' out of the tree.
  static void DropCell(Syntax::Inlines::Inline* first);
  /// Runs the post-inline processors after this one on each cell (emphasis never crosses cells).
  void FinishCells(Parsers::InlineProcessor& processor, const Table& table, int index);
  void FinishCell(Parsers::InlineProcessor& processor, TableCell& cell, int index);
  void PlaceTable(Parsers::InlineProcessor& processor, Syntax::Inlines::ContainerInline& root,
                  Table& table, int index);
};

}  // namespace Zarodor::Extensions::Tables
