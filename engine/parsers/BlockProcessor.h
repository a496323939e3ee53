#pragma once

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "engine/helpers/BlockWrapper.h"
#include "engine/helpers/ObjectCache.h"
#include "engine/helpers/StringSlice.h"
#include "engine/parsers/BlockParser.h"
#include "engine/parsers/BlockParserList.h"
#include "engine/parsers/BlockState.h"
#include "engine/syntax/MarkdownDocument.h"

namespace Zarodor {
class MarkdownParserContext;
}  // namespace Zarodor

namespace Zarodor::Helpers {
struct LineReader;
}  // namespace Zarodor::Helpers

namespace Zarodor::Syntax {
class Block;
class ContainerBlock;
class LeafBlock;
}  // namespace Zarodor::Syntax

namespace Zarodor::Parsers {

class BlockLineDriver;
template <class TFencedBlock>
class FencedBlockParserBase;

/// The per-parse state of the block phase: the current line with its cursor and columns, the
/// stack of open blocks, and the blocks parsers push while handling a line.
///
/// This is the face every block parser sees: the cursor, the state and the stack, and the
/// operations that change them. What moves the processor from line to line (continue, open,
/// close) is behind it, reached only through a `BlockLineDriver`, which the parse holds: a
/// parser is handed the processor, never its driver, so the compiler keeps it out of the line
/// algorithm.
///
/// Columns count code points with tab stops every 4; the cursor (`Line.Start`) is a byte index.
/// A cursor resting on a tab at a column that is not a multiple of 4 stands for the part of the
/// tab still to be read (a marker took the first columns of it): reading on from there goes to
/// the tab's stop, so a tab is never worth more columns than it spans.
class BlockProcessor {
 public:
  BlockProcessor(const BlockProcessor&) = delete;
  BlockProcessor& operator=(const BlockProcessor&) = delete;

  /// The last position of the current line's text, up to its end, holding a character other
  /// than `breakChar` ('-', '*' or '_'), a space or a tab; -1 when there is none. A thematic
  /// break of `breakChar` can only start after it. Found once per line and character: on a line
  /// of nested list items (`- - - … x`) every item tries a break on the rest of the line.
  int LastNonBreakPosition(char breakChar);

  /// Rents another processor, with its driver, for the same document, parsers, context and
  /// trivia switch: a parser that parses parts of its lines as blocks of their own (grid table
  /// cells) feeds them to it.
  BlockLineDriver CreateChild();

  // --- State (read by parsers; changed only through the operations below) -------------------

  BlockParserList* Parsers() const noexcept { return parsers_; }
  MarkdownParserContext* Context() const noexcept { return context_; }
  /// Innermost container on the open-block stack.
  Syntax::ContainerBlock* CurrentContainer() const noexcept { return currentContainer_; }
  /// Topmost block of the open-block stack.
  Syntax::Block* CurrentBlock() const noexcept { return currentBlock_; }
  /// Last child of `CurrentContainer`, or null.
  Syntax::Block* LastBlock() const noexcept { return lastBlock_; }
  Syntax::MarkdownDocument* Document() const noexcept { return document_; }
  /// The open-block stack; index 0 is the document.
  const std::vector<Helpers::BlockWrapper>& OpenedBlocks() const noexcept { return openedBlocks_; }
  /// Blocks pushed by parsers while handling the current line (a stack: the last pushed is
  /// `back()` and is attached first).
  const std::vector<Syntax::Block*>& NewBlocks() const noexcept { return newBlocks_; }
  /// In `TryContinue`, the stack index of the block asked; in `TryOpen`, the top's.
  int CurrentStackIndex() const noexcept { return currentStackIndex_; }
  /// Source offset of the start of the current line.
  int CurrentLinePosition() const noexcept { return currentLinePosition_; }
  /// Zero-based number of the current line.
  int LineIndex() const noexcept { return lineIndex_; }
  /// Column of the cursor.
  int Column() const noexcept { return column_; }
  /// Column where the last parsed indent began.
  int ColumnBeforeIndent() const noexcept { return columnBeforeIndent_; }
  /// Text index where the last parsed indent began.
  int StartBeforeIndent() const noexcept { return startBeforeIndent_; }
  /// Trivia only: where the next trivia slice of the line begins.
  int TriviaStart() const noexcept { return triviaStart_; }
  bool TrackTrivia() const noexcept { return trackTrivia_; }
  /// The current line: `Start` is the cursor, `End` the last character before the line ending.
  const Helpers::StringSlice& Line() const noexcept { return line_; }

  /// Pushes a block a parser made for the current line on `NewBlocks` (the processor attaches
  /// it, last pushed first, once the parser answered).
  void PushNewBlock(Syntax::Block* block) { newBlocks_.push_back(block); }

  /// Puts the cursor at `start` with the column `column`, for a parser that stepped over text
  /// itself and counted its columns (or goes back to where it began); the indent is unchanged.
  void SetCursor(int start, int column) noexcept {
    line_.Start = start;
    column_ = column;
  }

  /// Ends the current line at `end`: a parser that read a trailing part of the line itself (an
  /// attribute group) leaves only what comes before it.
  void SetLineEnd(int end) noexcept { line_.End = end; }

  /// The cursor and indent, to be put back when a parser that moved them declines.
  struct Cursor {
    int Start;
    int Column;
    int ColumnBeforeIndent;
    int StartBeforeIndent;
    int TriviaStart;
  };
  Cursor SaveCursor() const noexcept {
    return {line_.Start, column_, columnBeforeIndent_, startBeforeIndent_, triviaStart_};
  }
  void RestoreCursor(const Cursor& cursor) noexcept {
    line_.Start = cursor.Start;
    column_ = cursor.Column;
    columnBeforeIndent_ = cursor.ColumnBeforeIndent;
    startBeforeIndent_ = cursor.StartBeforeIndent;
    triviaStart_ = cursor.TriviaStart;
  }

  // --- Derived values --------------------------------------------------------------------------

  /// The cursor (`Line.Start`).
  int Start() const noexcept { return line_.Start; }
  /// The character at the cursor; '\0' past the end of the line.
  char CurrentChar() const { return line_.CurrentChar(); }
  /// `Column` - `ColumnBeforeIndent`.
  int Indent() const noexcept { return column_ - columnBeforeIndent_; }
  /// An indent of 4 or more columns.
  bool IsCodeIndent() const noexcept { return Indent() >= 4; }
  /// The cursor is past the end: only white space or nothing remained.
  bool IsBlankLine() const noexcept { return line_.Start > line_.End; }

  /// Constructs a block owned by the document (`MarkdownDocument::NewBlock`).
  template <class T, class... A>
  T* New(A&&... args) {
    return document_->NewBlock<T>(std::forward<A>(args)...);
  }

  // --- Line and cursor -------------------------------------------------------------------------

  /// Moves the cursor one character; a tab moves `Column` to the next tab stop. Returns the new
  /// current character ('\0' at the end).
  char NextChar();

  /// Moves one column: inside a tab only `Column` moves, until the tab's stop is reached.
  void NextColumn();

  /// Skips spaces and tabs at the cursor, remembering where the indent began.
  void ParseIndent() {
    const char c = line_.CurrentChar();
    if (c == ' ' || c == '\t') ParseIndentRun();
  }

  /// Makes the indent start at the cursor (indent 0).
  void RestartIndent();

  /// Moves the cursor to `column`; a tab spanning the target is split (the cursor stays on it).
  void GoToColumn(int column);

  /// Moves the cursor back to where the last parsed indent began: `GoToColumn(ColumnBeforeIndent)`
  /// without its scan.
  void GoToIndentStart() noexcept {
    line_.Start = startBeforeIndent_;
    column_ = columnBeforeIndent_;
  }

  /// Moves the cursor back over the spaces and tabs before it and recomputes the columns.
  void UnwindAllIndents();

  /// The line's text from `TriviaStart` to `end` (inclusive); `TriviaStart` moves after it.
  /// A line without text raises ArgumentNullException "text".
  Helpers::StringSlice UseTrivia(int end);

  // --- Open-block stack ------------------------------------------------------------------------

  /// Pushes an open block on the stack. Null raises ArgumentNullException "block"; a block
  /// that is not open raises ArgumentException "The block must be opened".
  void Open(Syntax::Block* block);

  /// Closes `block` and every block above it on the stack, topmost first; nothing when it is not
  /// on the stack.
  void Close(Syntax::Block* block);

  /// Removes `block` from the stack and from its parent without closing it (no parser call, no
  /// event, lines kept).
  void Discard(Syntax::Block* block);

  /// Puts `replacement` in `block`'s place, in its parent and on the stack, without closing
  /// either (a parser that gives its lines back as another block). The replacement takes the
  /// block's open flag, and the line algorithm carries on with it where it was with the block:
  /// a replacement made while the block is asked to continue is asked in its turn (a paragraph
  /// then waits for the open step, as any paragraph does), and one made while the block closes
  /// closes with it, unless the open step is about to read the line as a paragraph's
  /// continuation. Null raises ArgumentNullException "block" or "replacement".
  void Replace(Syntax::Block* block, Syntax::Block* replacement);

  /// Whether `block` is on the stack.
  bool IsOpen(const Syntax::Block* block) const noexcept;

  /// Whether `block` is the paragraph that this line's continue step reached: every container
  /// around it took the line, so the line continues it directly rather than lazily.
  bool IsParagraphContinued(const Syntax::Block* block) const noexcept {
    return block != nullptr && block == continuedParagraph_;
  }

  /// `CurrentContainer`, or its nearest ancestor whose `IsOpen` flag is set, or null.
  Syntax::ContainerBlock* GetCurrentContainerOpened() const noexcept;

  /// Called from `TryContinue` answering `Continue`: the blocks above the one asked, up to the
  /// stack index `stackIndex`, take the line as it did, with the cursor where it left it,
  /// without being asked (a run of nested containers that the line cannot end, so that a line
  /// costs no work per level of them).
  void ContinueThrough(int stackIndex) noexcept {
    continuedThrough_ = stackIndex;
    stackNoted_ = true;
  }

 private:
  friend class BlockLineDriver;
  friend class BlockProcessorInternals;

  // The pool of processors shared by all parses; drivers rent from it.
  class BlockProcessorCache final : public Helpers::ObjectCache<BlockProcessor> {
   protected:
    std::unique_ptr<BlockProcessor> NewInstance() override {
      return std::unique_ptr<BlockProcessor>(new BlockProcessor());
    }
    void Reset(BlockProcessor& instance) override { instance.Reset(); }
  };
  using Rental = Helpers::ObjectCache<BlockProcessor>::Rental;

  BlockProcessor() = default;

  static BlockProcessorCache& Cache();
  // Binds the processor to a parse. Null `document` or `parsers` raise ArgumentNullException
  // ("document", "parsers").
  void Setup(Syntax::MarkdownDocument* document, BlockParserList* parsers,
             MarkdownParserContext* context, bool trackTrivia);
  // Back to the initial state (the collections are kept, emptied, for the next parse).
  void Reset();

  // Starts a line at `column` (0 for a source line; a child processor gets the column of a
  // table cell's text, which then counts as the start of the indent).
  void ResetLine(const Helpers::StringSlice& slice, int column = 0) {
    line_ = slice;
    column_ = column;
    // The line (or the cell text of a child processor) begins its indent where it begins, so a
    // text that starts without white space has indent 0 whatever its column.
    columnBeforeIndent_ = column;
    startBeforeIndent_ = slice.Start;
    lineOrigin_ = slice.Start - column;
    triviaStart_ = slice.Start;
  }

  // Starts a line as `ProcessLine` does, without processing it: the source line `lineIndex`
  // beginning at source offset `linePosition`, whose text `slice` begins at `column`.
  void BeginLine(const Helpers::StringSlice& slice, int column, int lineIndex, int linePosition) {
    lineIndex_ = lineIndex;
    currentLinePosition_ = linePosition;
    continueProcessingLine_ = true;
    ResetLine(slice, column);
  }

  // Processes one source line: continue, open, close.
  void ProcessLine(const Helpers::StringSlice& slice);

  // Called before a line that ends at or after `watchFrom`, with the reader, the document and
  // the line: returns the line to process (it may switch the reader to another text) and moves
  // `watchFrom` past what it has looked at.
  using LineWatch = Helpers::StringSlice (*)(Helpers::LineReader& reader,
                                             Syntax::MarkdownDocument& document,
                                             const Helpers::StringSlice& line,
                                             std::size_t& watchFrom);

  // Processes every line `reader` gives, as `ProcessLine` would, giving `watch` the lines that
  // end at or after `watchFrom` first.
  void ProcessLines(Helpers::LineReader& reader, LineWatch watch, std::size_t watchFrom = 0);

  // Lets the open blocks claim the line.
  void TryContinueBlocks();

  // Lets the parsers open new blocks in what is left of the line. A pass that makes no
  // progress raises InvalidOperationException (a parser broke the contract).
  void TryOpenBlocks();

  // Closes, from the top down, the blocks this line did not keep open (all but the document
  // with `force`).
  void CloseAll(bool force);

  // Trivia only, once the last line is done: gives the lines still waiting for a block to the
  // root-most container of the last block, or to an empty block of a document that has none.
  void GiveTrailingTrivia();

  // Marks every stacked block above the document open.
  void OpenAll() noexcept;

  // Recomputes `CurrentBlock`, `CurrentContainer` and `LastBlock` from the top of the stack
  // and stores `stackIndex` (the topmost index when negative) in `CurrentStackIndex`.
  void UpdateLastBlockAndContainer(int stackIndex = -1) {
    // Runs for every parser tried on every line: the innermost container is nearly always the
    // top of the stack or just below it.
    const std::size_t size = openedBlocks_.size();
    currentStackIndex_ = stackIndex < 0 ? static_cast<int>(size) - 1 : stackIndex;
    if (size != 0) [[likely]] {
      Syntax::Block* top = openedBlocks_[size - 1].Block;
      currentBlock_ = top;
      Syntax::Block* container = top;
      if (!container->IsContainerBlock() && size >= 2) container = openedBlocks_[size - 2].Block;
      if (container->IsContainerBlock()) [[likely]] {
        currentContainer_ = static_cast<Syntax::ContainerBlock*>(container);
        lastBlock_ = currentContainer_->LastChild();
        return;
      }
    }
    UpdateLastBlockAndContainerDeep();
  }

  // Attaches the blocks of `NewBlocks` (last pushed first), appends the line to a leaf among
  // them and stacks them.
  void ProcessNewBlocks(BlockState result, bool allowClosing);

  std::vector<Syntax::Block*> newBlocks_;
  BlockParserList* parsers_ = nullptr;
  MarkdownParserContext* context_ = nullptr;
  Syntax::ContainerBlock* currentContainer_ = nullptr;
  Syntax::Block* currentBlock_ = nullptr;
  Syntax::Block* lastBlock_ = nullptr;
  Syntax::MarkdownDocument* document_ = nullptr;
  std::vector<Helpers::BlockWrapper> openedBlocks_;
  // Trivia only: blank or consumed line parts waiting for the next block; null when none.
  std::unique_ptr<std::vector<Helpers::StringSlice>> linesBefore_;
  int currentStackIndex_ = 0;
  int lineOrigin_ = 0;
  int currentLinePosition_ = 0;
  int lineIndex_ = 0;
  int column_ = 0;
  int columnBeforeIndent_ = 0;
  int startBeforeIndent_ = 0;
  int triviaStart_ = 0;
  bool quoteSpaceSkipped_ = false;
  bool isLazy_ = false;
  bool continueProcessingLine_ = false;
  bool trackTrivia_ = false;
  // Whether a closed leaf's lines move into an array of their exact size (`LineGroupsShrink`).
  bool lineGroupsShrink_ = true;
  Helpers::StringSlice line_;

  void CloseAt(int index);
  // A block that takes no lazy lines declined the line: it closes now, with what it holds.
  [[gnu::cold, gnu::noinline]] void EndDeclined(Syntax::Block& block);
  bool CloseOnly(int index);
  void SettleUnreachedTop();
  // The bodies of the public line steps, inlined into them and into the line loop of
  // `ProcessLines`: a public step `X` is an out-of-line call of its body `XBody`, which the
  // processor's own loops call directly so that a line costs no calls of its own.
  void TryContinueBlocksBody();
  // The steps of `TryContinueBlocksBody`. After a continue step that changed the stack: whether
  // the block at `index` gave its place to another, and how far it continued nested blocks of
  // its kind.
  bool TakeStackNote(int index, int& continuedThrough);
  // A leaf at the top of the reached stack takes the rest of the line.
  void ContinueLeaf(Syntax::Block& leaf, BlockState result, std::size_t carried);
  // A block ended the line and discarded it: the carried trivia lines go, a blank line's too.
  void EndLineAtDiscard(std::size_t carried);
  // The stack from `reached` on was not reached by the line; from `stackEnd` (-1: the top) on,
  // it was pushed by the line.
  void NoteUnreached(int reached, int stackEnd);
  void TryOpenBlocksBody();
  void ProcessLineBody(const Helpers::StringSlice& slice);
  void CloseUnkept() {
    // Most lines keep every block open: with the top of the stack open and no unreached entries
    // to clear, the walk of CloseAll would stop at once.
    const std::size_t size = openedBlocks_.size();
    if (unreachedFrom_ >= unreachedEnd_ && (size <= 1 || openedBlocks_[size - 1].Block->IsOpen))
        [[likely]] {
      unreachedFrom_ = unreachedEnd_ = 0;
      UpdateLastBlockAndContainer(-1);
      return;
    }
    CloseAll(false);
  }
  void ParseIndentRun();
  void UpdateLastBlockAndContainerDeep();
  // Offers what is left of the line to one parser list (those of its character, or the global
  // ones): true when a parser opened blocks and the line goes on.
  bool OfferLineTo(BlockParserList::ParserSpan parsers);
  void AppendLineTo(Syntax::LeafBlock& leaf);
  void AddLinesBeforeUpToCursor();
  // Appends the lines waiting for a block to `owner`'s lines after it; none wait afterwards.
  void GiveLinesBeforeTo(Syntax::Block& owner);
  void GiveCarriedLines(std::size_t count);
  void KeepLineOutOfQuoteTrivia(const Syntax::Block& leaf);
  void TrimContinuedLeafTrivia(const Syntax::Block& leaf);
  void StepOverCodePoint(int& column);
  void SkipIndentChars();
  bool JumpOverMeasuredIndent() noexcept;
  void MeasureIndent(int start, int column);

  // The columns of a long run of spaces and tabs, measured once per line. Every open block of a
  // line parses the indent that follows its own marker, and in deeply nested lists that is the
  // same run again and again: without this, a line 1,000 levels deep would be rescanned 1,000
  // times. A scan depends only on the cursor's position and column, so the measured result holds
  // for any later scan that starts inside the run at the column measured there.
  struct MeasuredIndent {
    const char* Text = nullptr;  // the line's text the run was measured in
    int LineEnd = -1;
    int Start = 0;             // first position of the run
    int End = 0;               // first position after it
    std::vector<int> Columns;  // the column at each position from `Start` to `End`
  };
  MeasuredIndent measuredIndent_;

  void ClearUnreached() const noexcept;
  bool TopIsNotOpen() const noexcept {
    const int top = static_cast<int>(openedBlocks_.size()) - 1;
    if (top < 1) return false;
    return (top >= unreachedFrom_ && top < unreachedEnd_) ||
           !openedBlocks_[static_cast<std::size_t>(top)].Block->IsOpen;
  }

  // The answers of `LastNonBreakPosition` for the current line, one per break character.
  struct NonBreakScan {
    const char* Text = nullptr;
    int LineEnd = -1;
    int LineIndex = -1;
    char Char = '\0';
    int Position = -1;
  };
  std::array<NonBreakScan, 3> nonBreakScans_;

  // The stack entries [unreachedFrom_, unreachedEnd_) that this line's continue step did not
  // reach. They count as not open, but their flags are cleared only before the stack is next
  // read or changed: a line that a deeply nested paragraph takes lazily then costs no walk of the
  // whole stack. Mutable so that the const queries can clear them first.
  mutable int unreachedFrom_ = 0;
  mutable int unreachedEnd_ = 0;

  // The block the last `Replace` put on the stack, until the line algorithm has taken it in.
  Syntax::Block* replacement_ = nullptr;
  // The stack index given to `ContinueThrough` by the block being asked; -1 when none.
  int continuedThrough_ = -1;
  // `Replace` or `ContinueThrough` was called: the continue step has to look.
  bool stackNoted_ = false;
  // The paragraph this line's continue step reached, or null.
  const Syntax::Block* continuedParagraph_ = nullptr;
};

/// Moves a block processor from line to line: continue, open, close (engine/README.md,
/// "Phases"). The parse drives its processor over the text with one; a parser that parses
/// parts of its lines as blocks of their own (grid table cells) gets one from
/// `BlockProcessor::CreateChild` and feeds it those parts. It holds a processor of the pool and
/// gives it back, reset, when it goes; the processor is reached as `*driver` or `driver->`,
/// with the face every block parser sees.
class BlockLineDriver {
 public:
  /// Rents a processor for the parse of `document` with `parsers`; `context` is handed to every
  /// parser. Null `document` or `parsers` raise ArgumentNullException ("document", "parsers").
  BlockLineDriver(Syntax::MarkdownDocument* document, BlockParserList* parsers,
                  MarkdownParserContext* context, bool trackTrivia)
      : processor_(BlockProcessor::Cache().Rent()) {
    processor_->Setup(document, parsers, context, trackTrivia);
  }

  BlockProcessor& operator*() const noexcept { return *processor_; }
  BlockProcessor* operator->() const noexcept { return processor_.Get(); }

  /// Empties the processor for a new run of lines, bound as before (a grid table column's next
  /// cell).
  void Restart();

  /// Processes one source line: continue, open, close.
  void ProcessLine(const Helpers::StringSlice& slice) { processor_->ProcessLine(slice); }

  using LineWatch = BlockProcessor::LineWatch;

  /// Processes every line `reader` gives, as `ProcessLine` would, giving `watch` the lines that
  /// end at or after `watchFrom` first: the line `watch` returns is the one processed (it may
  /// switch the reader to another text), and it moves `watchFrom` past what it looked at.
  void ProcessLines(Helpers::LineReader& reader, LineWatch watch, std::size_t watchFrom = 0) {
    processor_->ProcessLines(reader, watch, watchFrom);
  }

  /// The three steps of `ProcessLine`, one at a time, for a line that begins at `column` of the
  /// source line `lineIndex`, which begins at source offset `linePosition` (a child processor's
  /// part of a line): `BeginLine`, `TryContinueBlocks`, `TryOpenBlocks`, `CloseAll(false)`.
  void BeginLine(const Helpers::StringSlice& slice, int column, int lineIndex, int linePosition) {
    processor_->BeginLine(slice, column, lineIndex, linePosition);
  }
  /// Lets the open blocks claim the line.
  void TryContinueBlocks() { processor_->TryContinueBlocks(); }
  /// Lets the parsers open new blocks in what is left of the line. A pass that makes no
  /// progress raises InvalidOperationException (a parser broke the contract).
  void TryOpenBlocks() { processor_->TryOpenBlocks(); }
  /// Closes, from the top down, the blocks this line did not keep open (all but the document
  /// with `force`: the end of the text).
  void CloseAll(bool force) { processor_->CloseAll(force); }

  /// Trivia only, once the last line is done: gives the lines still waiting for a block to the
  /// root-most container of the last block, or to an empty block of a document that has none.
  void GiveTrailingTrivia() { processor_->GiveTrailingTrivia(); }

  /// Whether a leaf's lines move into an array of their exact size when it closes (the default):
  /// a parse that gives each leaf's lines back soon after it closes keeps the array it grew
  /// instead, for the next leaves to reuse.
  void SetLineGroupsShrink(bool value) noexcept { processor_->lineGroupsShrink_ = value; }

  /// Whether the rest of the current line may still open blocks.
  bool ContinueProcessingLine() const noexcept { return processor_->continueProcessingLine_; }
  /// Text index that column 0 of the current line corresponds to.
  int LineOrigin() const noexcept { return processor_->lineOrigin_; }
  /// Trivia only: blank or consumed line parts waiting for the next block; null when none.
  const std::vector<Helpers::StringSlice>* LinesBefore() const noexcept {
    return processor_->linesBefore_.get();
  }

 private:
  BlockProcessor::Rental processor_;
};

/// What the core's own block parsers change beyond the public operations: the trivia handed
/// from block to block and the trivia cursor of the quote and list markers. Families keep
/// trivia through the blocks they make and never reach these; the core parsers that do are
/// its friends, so a family that tries fails to compile.
class BlockProcessorInternals {
  friend class FencedBlockParserBase<void>;
  friend class FencedCodeBlockParser;
  friend class HeadingBlockParser;
  friend class HtmlBlockParser;
  friend class IndentedCodeBlockParser;
  friend class ListBlockParser;
  friend class ParagraphBlockParser;
  friend class QuoteBlockParser;
  friend class ThematicBreakParser;

  // The trivia lines waiting for the next block.
  static std::unique_ptr<std::vector<Helpers::StringSlice>>& LinesBefore(
      BlockProcessor& processor) noexcept {
    return processor.linesBefore_;
  }
  static void SetTriviaStart(BlockProcessor& processor, int start) noexcept {
    processor.triviaStart_ = start;
  }
  static void SetQuoteSpaceSkipped(BlockProcessor& processor) noexcept {
    processor.quoteSpaceSkipped_ = true;
  }
  // The current line itself, for a parser that hands it to its attribute parser and strips
  // its end in place (headings).
  static Helpers::StringSlice& MutableLine(BlockProcessor& processor) noexcept {
    return processor.line_;
  }
  // Takes back the block pushed last (a list item whose list is pushed after it again).
  static void PopNewBlock(BlockProcessor& processor) noexcept { processor.newBlocks_.pop_back(); }
};

}  // namespace Zarodor::Parsers
