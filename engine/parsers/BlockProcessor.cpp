#include "engine/parsers/BlockProcessor.h"

#include <algorithm>
#include <string>

#include "engine/helpers/CharHelper.h"
#include "engine/helpers/LineReader.h"
#include "engine/helpers/ThrowHelper.h"
#include "engine/syntax/Block.h"
#include "engine/syntax/ContainerBlock.h"
#include "engine/syntax/FencedCodeBlock.h"
#include "engine/syntax/HtmlBlock.h"
#include "engine/syntax/LeafBlock.h"
#include "engine/syntax/ListItemBlock.h"
#include "engine/syntax/QuoteBlock.h"
#include "engine/syntax/TypeName.h"

namespace Zarodor::Parsers {

using Helpers::CharHelper;
using Helpers::StringSlice;
using Helpers::ThrowHelper;
using Syntax::Block;
using Syntax::ContainerBlock;
using Syntax::LeafBlock;

namespace {

constexpr int NextTabStop(int column) noexcept { return (column & ~3) + 4; }

bool IsDiscard(BlockState state) noexcept {
  return state == BlockState::ContinueDiscard || state == BlockState::BreakDiscard;
}

bool KeepsOpen(BlockState state) noexcept {
  return state == BlockState::Continue || state == BlockState::ContinueDiscard;
}

}  // namespace

// --- Pooling and set-up ------------------------------------------------------------------------

BlockProcessor::BlockProcessorCache& BlockProcessor::Cache() {
  static BlockProcessorCache cache;
  return cache;
}

BlockProcessor::Rental BlockProcessor::Rent(Syntax::MarkdownDocument* document,
                                            BlockParserList* parsers,
                                            MarkdownParserContext* context, bool trackTrivia) {
  Rental processor = Cache().Rent();
  processor->Setup(document, parsers, context, trackTrivia);
  return processor;
}

void BlockProcessor::Setup(Syntax::MarkdownDocument* document, BlockParserList* parsers,
                           MarkdownParserContext* context, bool trackTrivia) {
  if (document == nullptr) ThrowHelper::ArgumentNullException("document");
  if (parsers == nullptr) ThrowHelper::ArgumentNullException("parsers");
  Document = document;
  Parsers = parsers;
  Context = context;
  TrackTrivia = trackTrivia;
}

BlockProcessor::Rental BlockProcessor::CreateChild() {
  return Rent(Document, Parsers, Context, TrackTrivia);
}

void BlockProcessor::Reset() {
  Document = nullptr;
  Parsers = nullptr;
  Context = nullptr;
  CurrentContainer = nullptr;
  CurrentBlock = nullptr;
  LastBlock = nullptr;
  continuedParagraph_ = nullptr;
  CurrentStackIndex = 0;
  LineOrigin = 0;
  CurrentLinePosition = 0;
  LineIndex = 0;
  Column = 0;
  ColumnBeforeIndent = 0;
  StartBeforeIndent = 0;
  TriviaStart = 0;
  QuoteSpaceSkipped = false;
  IsLazy = false;
  ContinueProcessingLine = false;
  TrackTrivia = false;
  Line = StringSlice::Empty;
  NewBlocks.clear();
  OpenedBlocks.clear();
  LinesBefore.reset();
  measuredIndent_.Text = nullptr;
  nonBreakScans_ = {};
  unreachedFrom_ = unreachedEnd_ = 0;
  replacement_ = nullptr;
  continuedThrough_ = -1;
  stackNoted_ = false;
}

// --- Line and cursor ---------------------------------------------------------------------------

char BlockProcessor::NextChar() {
  const char c = Line.CurrentChar();
  if (c == '\t') {
    Column = NextTabStop(Column);
  } else if (!CharHelper::IsUtf8Continuation(c)) {
    ++Column;  // one column per code point
  }
  return Line.NextChar();
}

void BlockProcessor::NextColumn() {
  const char c = Line.CurrentChar();
  if (c == '\t') {
    // The cursor stays on the tab until its columns are used up: a tab met at a tab stop still
    // spans four columns after a marker took the first one.
    ++Column;
    if ((Column & 3) == 0) Line.NextChar();
    return;
  }
  if (!CharHelper::IsUtf8Continuation(c)) ++Column;
  Line.NextChar();
}

void BlockProcessor::ParseIndentRun() {
  const int startBefore = Line.Start;
  const int columnBefore = Column;
  SkipIndentChars();
  if (Column != columnBefore) {
    StartBeforeIndent = startBefore;
    ColumnBeforeIndent = columnBefore;
  }
}

int BlockProcessor::LastNonBreakPosition(char breakChar) {
  NonBreakScan& scan = nonBreakScans_[breakChar == '-' ? 0 : breakChar == '*' ? 1 : 2];
  if (scan.Text == Line.Text.data() && scan.LineEnd == Line.End && scan.LineIndex == LineIndex &&
      scan.Char == breakChar) {
    return scan.Position;
  }
  // The text before the line ends with a line break, so the scan stops there at the latest.
  int position = std::min(Line.End, static_cast<int>(Line.Text.size()) - 1);
  while (position >= 0) {
    const char c = Line.Text[static_cast<std::size_t>(position)];
    if (c != breakChar && c != ' ' && c != '\t') break;
    --position;
  }
  scan = NonBreakScan{Line.Text.data(), Line.End, LineIndex, breakChar, position};
  return position;
}

void BlockProcessor::SkipIndentChars() {
  // Runs shorter than this are scanned: measuring them would cost more than it saves.
  constexpr int kMeasuredRunLength = 16;
  const int start = Line.Start;
  const int column = Column;
  // Only a run measured in this line can be jumped over; the scan does not change the line.
  const bool measuredHere =
      measuredIndent_.LineEnd == Line.End && measuredIndent_.Text == Line.Text.data();
  for (;;) {
    const char c = Line.CurrentChar();
    if (c == '\t') {
      if (measuredHere && JumpOverMeasuredIndent()) return;
      Column = NextTabStop(Column);
    } else if (c == ' ') {
      if (measuredHere && JumpOverMeasuredIndent()) return;
      ++Column;
    } else {
      break;
    }
    Line.NextChar();
  }
  if (Line.Start - start >= kMeasuredRunLength) MeasureIndent(start, column);
}

bool BlockProcessor::JumpOverMeasuredIndent() noexcept {
  const MeasuredIndent& run = measuredIndent_;
  if (Line.Start < run.Start || Line.Start >= run.End || run.Text != Line.Text.data() ||
      run.LineEnd != Line.End ||
      run.Columns[static_cast<std::size_t>(Line.Start - run.Start)] != Column) {
    return false;
  }
  Line.Start = run.End;
  Column = run.Columns.back();
  return true;
}

void BlockProcessor::MeasureIndent(int start, int column) {
  MeasuredIndent& run = measuredIndent_;
  run.Text = Line.Text.data();
  run.LineEnd = Line.End;
  run.Start = start;
  run.End = Line.Start;
  run.Columns.clear();
  run.Columns.push_back(column);
  for (int position = start; position < run.End; ++position) {
    column =
        Line.Text[static_cast<std::size_t>(position)] == '\t' ? NextTabStop(column) : column + 1;
    run.Columns.push_back(column);
  }
}

void BlockProcessor::RestartIndent() {
  StartBeforeIndent = Line.Start;
  ColumnBeforeIndent = Column;
}

void BlockProcessor::StepOverCodePoint(int& column) {
  // Steps the cursor over one code point (all its bytes) that is not a tab.
  ++column;
  ++Line.Start;
  while (Line.Start <= Line.End &&
         CharHelper::IsUtf8Continuation(Line.Text[static_cast<std::size_t>(Line.Start)])) {
    ++Line.Start;
  }
}

void BlockProcessor::GoToColumn(int column) {
  if (column < ColumnBeforeIndent) {
    Line.Start = LineOrigin;
    Column = 0;
    ColumnBeforeIndent = 0;
    StartBeforeIndent = LineOrigin;
  } else {
    GoToIndentStart();
  }
  while (Line.Start <= Line.End && Column < column) {
    const char c = Line.Text[static_cast<std::size_t>(Line.Start)];
    if (c == '\t') {
      Column = NextTabStop(Column);
      ++Line.Start;
    } else if (c == ' ') {
      ++Column;
      ++Line.Start;
    } else {
      StepOverCodePoint(Column);
      ColumnBeforeIndent = Column;
      StartBeforeIndent = Line.Start;
    }
  }
  if (Column > column) {
    // A tab spans the target: keep the rest of it for the next reader.
    Column = column;
    if (Line.Start > 0) --Line.Start;
  }
}

void BlockProcessor::UnwindAllIndents() {
  int cursor = Line.Start;
  while (cursor > LineOrigin) {
    if (TrackTrivia && QuoteSpaceSkipped && cursor <= TriviaStart) break;
    const char c = Line.Text[static_cast<std::size_t>(cursor - 1)];
    if (c != ' ' && c != '\t') break;
    --cursor;
  }
  if (cursor == Line.Start) return;

  Line.Start = LineOrigin;
  Column = 0;
  while (Line.Start < cursor) {
    const char c = Line.Text[static_cast<std::size_t>(Line.Start)];
    if (c == '\t') {
      Column = NextTabStop(Column);
    } else if (!CharHelper::IsUtf8Continuation(c)) {
      ++Column;
    }
    ++Line.Start;
  }
  ColumnBeforeIndent = Column;
  StartBeforeIndent = Line.Start;
}

StringSlice BlockProcessor::UseTrivia(int end) {
  if (Line.Text.data() == nullptr) ThrowHelper::ArgumentNullException_text();
  StringSlice trivia(Line.Text, TriviaStart, end);
  TriviaStart = end + 1;
  return trivia;
}

// --- Open-block stack --------------------------------------------------------------------------

void BlockProcessor::ClearUnreached() const noexcept {
  const int end = std::min(unreachedEnd_, static_cast<int>(OpenedBlocks.size()));
  for (int i = unreachedFrom_; i < end; ++i) {
    OpenedBlocks[static_cast<std::size_t>(i)].Block->IsOpen = false;
  }
  unreachedFrom_ = unreachedEnd_ = 0;
}

void BlockProcessor::Open(Block* block) {
  ClearUnreached();
  if (block == nullptr) ThrowHelper::ArgumentNullException("block");
  if (!block->IsOpen) ThrowHelper::ArgumentException("The block must be opened", "block");
  OpenedBlocks.emplace_back(block);
}

void BlockProcessor::Close(Block* block) {
  ClearUnreached();
  for (int k = static_cast<int>(OpenedBlocks.size()) - 1; k >= 0; --k) {
    if (OpenedBlocks[static_cast<std::size_t>(k)].Block != block) continue;
    for (int i = static_cast<int>(OpenedBlocks.size()) - 1; i >= k; --i) {
      if (i < static_cast<int>(OpenedBlocks.size())) CloseAt(i);
    }
    return;
  }
}

void BlockProcessor::CloseAt(int index) {
  // A block that a parser put in the closed one's place closes with it.
  while (CloseOnly(index)) {
  }
}

bool BlockProcessor::CloseOnly(int index) {
  Block* block = OpenedBlocks[static_cast<std::size_t>(index)].Block;
  block->IsOpen = false;
  replacement_ = nullptr;
  if (BlockParser* parser = block->Parser) {
    if (parser->Close(*this, *block)) {
      if (parser->Closed.HasSubscribers()) parser->Closed.Invoke(*this, *block);
      if (block->IsLeafBlock()) static_cast<LeafBlock*>(block)->Lines.ShrinkToFit();
    } else {
      if (ContainerBlock* parent = block->Parent()) parent->Remove(block);
      if (block->IsLeafBlock()) {
        auto& lines = static_cast<LeafBlock*>(block)->Lines;
        if (lines.Count() >= 0) lines.Release();
      }
    }
  }
  Block* const replacement = replacement_;
  replacement_ = nullptr;
  if (replacement != nullptr && index < static_cast<int>(OpenedBlocks.size()) &&
      OpenedBlocks[static_cast<std::size_t>(index)].Block == replacement) {
    return true;
  }
  // A parser's Close may have changed the stack; remove this block's own entry.
  if (index < static_cast<int>(OpenedBlocks.size()) &&
      OpenedBlocks[static_cast<std::size_t>(index)].Block == block) {
    OpenedBlocks.erase(OpenedBlocks.begin() + index);
    return false;
  }
  for (int i = static_cast<int>(OpenedBlocks.size()) - 1; i >= 0; --i) {
    if (OpenedBlocks[static_cast<std::size_t>(i)].Block == block) {
      OpenedBlocks.erase(OpenedBlocks.begin() + i);
      return false;
    }
  }
  return false;
}

void BlockProcessor::Discard(Block* block) {
  ClearUnreached();
  for (int i = static_cast<int>(OpenedBlocks.size()) - 1; i >= 1; --i) {
    if (OpenedBlocks[static_cast<std::size_t>(i)].Block != block) continue;
    if (ContainerBlock* parent = block->Parent()) parent->Remove(block);
    OpenedBlocks.erase(OpenedBlocks.begin() + i);
    return;
  }
}

void BlockProcessor::Replace(Block* block, Block* replacement) {
  if (block == nullptr) ThrowHelper::ArgumentNullException("block");
  if (replacement == nullptr) ThrowHelper::ArgumentNullException("replacement");
  ClearUnreached();
  if (ContainerBlock* parent = block->Parent()) {
    // The block is nearly always its parent's last child: search from the end.
    for (int i = parent->Count() - 1; i >= 0; --i) {
      if ((*parent)[i] == block) {
        parent->Set(i, replacement);
        break;
      }
    }
  }
  replacement->IsOpen = block->IsOpen;
  block->IsOpen = false;
  for (int i = static_cast<int>(OpenedBlocks.size()) - 1; i >= 1; --i) {
    if (OpenedBlocks[static_cast<std::size_t>(i)].Block != block) continue;
    OpenedBlocks[static_cast<std::size_t>(i)].Block = replacement;
    replacement_ = replacement;
    stackNoted_ = true;
    return;
  }
}

void BlockProcessor::SettleUnreachedTop() {
  // The top block is not open and is no paragraph: nothing continues it lazily, so it closes on
  // this line anyway. Closed now, before a paragraph is opened over it, a paragraph that its
  // parser puts in its place meets the line as any paragraph left open would.
  ClearUnreached();
  const int top = static_cast<int>(OpenedBlocks.size()) - 1;
  if (top < 1 || OpenedBlocks[static_cast<std::size_t>(top)].Block->IsOpen) return;
  CloseOnly(top);
  UpdateLastBlockAndContainer(-1);
}

bool BlockProcessor::IsOpen(const Block* block) const noexcept {
  for (const auto& wrapper : OpenedBlocks) {
    if (wrapper.Block == block) return true;
  }
  return false;
}

ContainerBlock* BlockProcessor::GetCurrentContainerOpened() const noexcept {
  ClearUnreached();
  ContainerBlock* container = CurrentContainer;
  while (container != nullptr && !container->IsOpen) container = container->Parent();
  return container;
}

// --- Line algorithm ----------------------------------------------------------------------------

void BlockProcessor::UpdateLastBlockAndContainerDeep() {
  const Helpers::BlockWrapper* const bottom = OpenedBlocks.data();
  const Helpers::BlockWrapper* entry = bottom + OpenedBlocks.size();
  if (entry == bottom) {
    CurrentBlock = nullptr;
    LastBlock = nullptr;
    return;
  }
  CurrentBlock = (entry - 1)->Block;
  while (entry != bottom) {
    Block* block = (--entry)->Block;
    if (block->IsContainerBlock()) {
      CurrentContainer = static_cast<ContainerBlock*>(block);
      LastBlock = CurrentContainer->LastChild();
      return;
    }
  }
  LastBlock = nullptr;
}

// Inlined: it runs for nearly every line, and the common append is a few stores.
[[gnu::always_inline]] inline void BlockProcessor::AppendLineTo(LeafBlock& leaf) {
  leaf.AppendLine(*Document, Line, Column, LineIndex, CurrentLinePosition, TrackTrivia, LineOrigin);
}

void BlockProcessor::AddLinesBeforeUpToCursor() {
  // Trivia only: the used-up rest of the line waits for the next block, and the cursor goes back
  // to where the indent began.
  if (LinesBefore == nullptr) LinesBefore = std::make_unique<std::vector<StringSlice>>();
  LinesBefore->emplace_back(Line.Text, TriviaStart, Line.Start - 1, Line.NewLine);
  Line.Start = StartBeforeIndent;
}

void BlockProcessor::GiveCarriedLines(std::size_t count) {
  // Trivia only: what the last line left pending after the markers of the innermost container
  // belongs to that container, which this line closes; the next block must not take it.
  Block* owner = OpenedBlocks.back().Block;
  if (LinesBefore == nullptr || OpenedBlocks.size() < 2 || !owner->IsContainerBlock()) return;
  // A parser asked on this line may have taken the pending lines already.
  count = std::min(count, LinesBefore->size());
  auto& trivia = owner->GetOrSetBlockTrivia();
  if (trivia.LinesAfter == nullptr) {
    trivia.LinesAfter = std::make_unique<std::vector<StringSlice>>();
  }
  const auto end = LinesBefore->begin() + static_cast<std::ptrdiff_t>(count);
  trivia.LinesAfter->insert(trivia.LinesAfter->end(), LinesBefore->begin(), end);
  LinesBefore->erase(LinesBefore->begin(), end);
  if (LinesBefore->empty()) LinesBefore.reset();
}

void BlockProcessor::KeepLineOutOfQuoteTrivia(const Block& leaf) {
  // Trivia only: a leaf that takes a line of white space after a quote marker holds that white
  // space itself, so the quote's record of the line must not hold it too.
  for (ContainerBlock* parent = leaf.Parent(); parent != nullptr; parent = parent->Parent()) {
    if (parent->GetNodeType() != Syntax::NodeType::QuoteBlock) continue;
    auto* quote = static_cast<Syntax::QuoteBlock*>(parent);
    auto& quoteLines = quote->QuoteLines();
    if (!quoteLines.empty()) {
      StringSlice& after = quoteLines.back().TriviaAfter;
      if (after.Text.data() == Line.Text.data() && !after.IsEmpty() && after.End >= Line.Start) {
        after.End = Line.Start - 1;
      }
    }
    return;
  }
}

void BlockProcessor::TrimContinuedLeafTrivia(const Block& leaf) {
  if (leaf.GetNodeType() == Syntax::NodeType::FencedCodeBlock && leaf.Parent() != nullptr &&
      leaf.Parent()->GetNodeType() == Syntax::NodeType::ListItemBlock) {
    UnwindAllIndents();
  }
  KeepLineOutOfQuoteTrivia(leaf);
}

[[gnu::always_inline]] inline void BlockProcessor::TryContinueBlocksBody() {
  IsLazy = false;
  if (OpenedBlocks.size() <= 1) {
    // Only the document is open: nothing to continue, and nothing left unreached.
    unreachedFrom_ = unreachedEnd_ = static_cast<int>(OpenedBlocks.size());
    return;
  }
  const std::size_t carried = TrackTrivia && LinesBefore != nullptr ? LinesBefore->size() : 0;
  // Each block's flag is cleared when the loop reaches it; the ones above where it stops are
  // left to `ClearUnreached`.
  int reached = 1;
  int stackEnd = -1;

  for (int i = 1; i < static_cast<int>(OpenedBlocks.size()); ++i) {
    ParseIndent();
    Block* block = OpenedBlocks[static_cast<std::size_t>(i)].Block;
    block->IsOpen = false;
    reached = i + 1;
    // Paragraphs are continued by the open step (lazy continuation).
    if (block->IsParagraphBlock()) {
      continuedParagraph_ = block;
      break;
    }

    UpdateLastBlockAndContainer(i);
    BlockParser* const parser = block->Parser;
    if (parser == nullptr) [[unlikely]] {
      if (carried > 0) GiveCarriedLines(carried);
      continuedParagraph_ = nullptr;
      break;
    }
    const BlockState result = parser->TryContinue(*this, *block);
    int continuedThrough = -1;
    if (stackNoted_) [[unlikely]] {
      stackNoted_ = false;
      continuedThrough = continuedThrough_;
      continuedThrough_ = -1;
      // The block gave its place to another: the line goes on with that one.
      const bool replaced = replacement_ != nullptr && i < static_cast<int>(OpenedBlocks.size()) &&
                            OpenedBlocks[static_cast<std::size_t>(i)].Block == replacement_;
      replacement_ = nullptr;
      if (replaced) {
        --i;
        continue;
      }
    }
    if (result == BlockState::Skip) continue;
    if (result == BlockState::None) {
      if (carried > 0) GiveCarriedLines(carried);
      // A paragraph above is not reached: the line can only take it lazily. (Elsewhere a stale
      // record is harmless: the paragraph is reached again, closed, or not asked about.)
      continuedParagraph_ = nullptr;
      break;
    }

    RestartIndent();
    const int size = static_cast<int>(OpenedBlocks.size());
    if (i >= size) [[unlikely]]
      i = size - 1;
    const bool noNewBlocks = NewBlocks.empty();
    if (!noNewBlocks && i < size - 1) [[unlikely]] {
      ThrowHelper::InvalidOperationException(
          "A pending parser cannot add a new block when it is not the last pending block");
    }

    if (block->IsLeafBlock() && noNewBlocks) {
      ContinueProcessingLine = false;
      if (!IsDiscard(result)) {
        if (TrackTrivia) [[unlikely]]
          TrimContinuedLeafTrivia(*block);
        AppendLineTo(*static_cast<LeafBlock*>(block));
      }
      block->IsOpen = KeepsOpen(result);
      if (result == BlockState::BreakDiscard) {
        if (carried > 0) GiveCarriedLines(carried);
        if (TrackTrivia && IsBlankLine()) AddLinesBeforeUpToCursor();
      }
      // A leaf takes the rest of the line: the stack above it is left as it is.
      if (stackEnd < 0) stackEnd = static_cast<int>(OpenedBlocks.size());
      unreachedFrom_ = std::min(reached, stackEnd);
      unreachedEnd_ = stackEnd;
      return;
    }

    block->IsOpen = KeepsOpen(result);

    if (result == BlockState::BreakDiscard) {
      if (carried > 0) GiveCarriedLines(carried);
      if (TrackTrivia && IsBlankLine()) AddLinesBeforeUpToCursor();
      ContinueProcessingLine = false;
      break;
    }

    const int sizeBefore = static_cast<int>(OpenedBlocks.size());
    if (continuedThrough > i) [[unlikely]] {
      // The blocks up to there keep the open flags they had: they were open after the last line
      // and nothing has asked them since.
      if (result == BlockState::Continue && NewBlocks.empty()) {
        i = std::min(continuedThrough, sizeBefore - 1);
        reached = i + 1;
      }
    }
    if (ContinueProcessingLine) {
      // Blocks pushed now are above every reached one and set their own flags.
      if (!NewBlocks.empty()) stackEnd = sizeBefore;
      ProcessNewBlocks(result, false);
    }
    if (i == sizeBefore - 1 || !ContinueProcessingLine) break;
  }
  if (stackEnd < 0) stackEnd = static_cast<int>(OpenedBlocks.size());
  unreachedFrom_ = std::min(reached, stackEnd);
  unreachedEnd_ = stackEnd;
}

[[gnu::always_inline]] inline bool BlockProcessor::OfferLineTo(
    BlockParserList::ParserSpan parsers) {
  for (BlockParser* parser : parsers) {
    IsLazy = false;
    if (IsBlankLine()) {
      if (TrackTrivia) AddLinesBeforeUpToCursor();
      ContinueProcessingLine = false;
      return false;
    }

    UpdateLastBlockAndContainer(-1);
    if (!CurrentBlock->IsParagraphBlock() && TopIsNotOpen() && parser->IsParagraphParser())
        [[unlikely]] {
      SettleUnreachedTop();
    }
    if (!parser->CanInterrupt(*this, *CurrentBlock)) continue;

    IsLazy = CurrentBlock->IsParagraphBlock() && parser->IsParagraphParser();
    const BlockState result =
        IsLazy ? parser->TryContinue(*this, *CurrentBlock) : parser->TryOpen(*this);

    if (result == BlockState::None) {
      if (IsLazy && IsBlankLine()) {
        ContinueProcessingLine = false;
        IsLazy = false;
        return false;
      }
      continue;
    }

    UpdateLastBlockAndContainer(-1);
    if (IsLazy && CurrentBlock->IsParagraphBlock()) {
      // The paragraph took the line. Containers that did not match it stay open: this is the
      // lazy continuation.
      if (!IsDiscard(result)) {
        if (TrackTrivia) {
          UnwindAllIndents();
          if (Syntax::ContainerBlock* parent = CurrentBlock->Parent();
              parent != nullptr && parent->GetNodeType() == Syntax::NodeType::QuoteBlock) {
            auto* quote = static_cast<Syntax::QuoteBlock*>(parent);
            auto& quoteLines = quote->QuoteLines();
            if (!quoteLines.empty()) quoteLines.back().TriviaAfter = UseTrivia(Line.Start - 1);
          }
        }
        AppendLineTo(*static_cast<LeafBlock*>(CurrentBlock));
      }
      OpenAll();
      ContinueProcessingLine = false;
      IsLazy = false;
      return false;
    }

    if (!NewBlocks.empty() || result != BlockState::BreakDiscard) {
      ProcessNewBlocks(result, true);
      return ContinueProcessingLine;
    }

    ContinueProcessingLine = false;
    IsLazy = false;
    return false;
  }
  IsLazy = false;
  return false;
}

[[gnu::always_inline]] inline void BlockProcessor::TryOpenBlocksBody() {
  int previousStart = -1;
  while (ContinueProcessingLine) {
    if (Line.Start == previousStart) {
      ThrowHelper::InvalidOperationException(
          "The parser is in an invalid infinite loop while trying to parse blocks at line [" +
          std::to_string(LineIndex) + "] with line [" + Line.ToString() + "]");
    }
    const int passStart = Line.Start;

    ParseIndent();
    if (IsBlankLine()) {
      // What the first parser asked would do: the rest of the line is blank.
      if (!Parsers->ParsersByChar()[U'\0'].empty() || !Parsers->GlobalParsers().empty()) {
        IsLazy = false;
        if (TrackTrivia) AddLinesBeforeUpToCursor();
        ContinueProcessingLine = false;
      }
      break;
    }
    const char c = CurrentChar();
    const char32_t codePoint =
        static_cast<unsigned char>(c) < 0x80
            ? static_cast<char32_t>(c)
            : Helpers::CharHelper::DecodeUtf8(Line.Text, static_cast<std::size_t>(Line.Start))
                  .CodePoint;
    const BlockParserList::ParserSpan parsers = Parsers->ParsersByChar()[codePoint];

    bool opened = !parsers.empty() && OfferLineTo(parsers);
    if (!opened) {
      const BlockParserList::ParserSpan globals = Parsers->GlobalParsers();
      if (globals.empty() || !ContinueProcessingLine) break;
      if (!OfferLineTo(globals)) break;
    }

    RestartIndent();
    previousStart = passStart;
  }
}

void BlockProcessor::TryContinueBlocks() { TryContinueBlocksBody(); }

void BlockProcessor::TryOpenBlocks() { TryOpenBlocksBody(); }

[[gnu::always_inline]] inline void BlockProcessor::ProcessLineBody(const StringSlice& slice) {
  CurrentLinePosition = slice.Start;
  if (Document->LineStartIndexes) [[unlikely]] {
    Document->LineStartIndexes->push_back(slice.Start);
  }
  ContinueProcessingLine = true;
  ResetLine(slice, 0);
  TryContinueBlocksBody();
  if (ContinueProcessingLine) TryOpenBlocksBody();
  CloseUnkept();
  ++LineIndex;
}

void BlockProcessor::ProcessLine(const StringSlice& slice) { ProcessLineBody(slice); }

void BlockProcessor::ProcessLines(Helpers::LineReader& reader, LineWatch watch,
                                  std::size_t watchFrom) {
  // One loop with the steps inlined: a line costs no calls of its own.
  for (;;) {
    StringSlice line = reader.ReadLine();
    if (line.Text.data() == nullptr) break;
    if (static_cast<std::size_t>(line.End + 1) >= watchFrom) [[unlikely]] {
      line = watch(reader, *Document, line, watchFrom);
    }
    ProcessLineBody(line);
  }
}

void BlockProcessor::ProcessNewBlocks(BlockState result, bool allowClosing) {
  ClearUnreached();
  while (!NewBlocks.empty()) {
    Block* block = NewBlocks.back();
    NewBlocks.pop_back();
    if (block->Parser == nullptr) {
      ThrowHelper::InvalidOperationException("The new block [" + Syntax::GetTypeName(*block) +
                                             "] must have a valid Parser property");
    }
    block->SetLine(LineIndex);

    if (block->IsLeafBlock()) {
      if (!IsDiscard(result)) {
        if (TrackTrivia &&
            (block->IsParagraphBlock() || block->GetNodeType() == Syntax::NodeType::HtmlBlock)) {
          UnwindAllIndents();
        }
        AppendLineTo(*static_cast<LeafBlock*>(block));
      }
      if (!NewBlocks.empty()) {
        ThrowHelper::InvalidOperationException(
            "The NewBlocks is not empty. This is happening if a LeafBlock is not the last to be "
            "pushed");
      }
    }

    if (allowClosing) CloseUnkept();

    // A parser may have placed the block itself; then it is not moved.
    if (block->Parent() == nullptr) {
      UpdateLastBlockAndContainer(-1);
      CurrentContainer->Add(block);
    }

    block->IsOpen = KeepsOpen(result);
    OpenedBlocks.emplace_back(block);

    if (block->IsLeafBlock()) {
      ContinueProcessingLine = false;
      return;
    }
  }
  ContinueProcessingLine = !IsDiscard(result);
}

void BlockProcessor::CloseAll(bool force) {
  ClearUnreached();
  for (int i = static_cast<int>(OpenedBlocks.size()) - 1; i >= 1; --i) {
    if (i >= static_cast<int>(OpenedBlocks.size())) continue;
    Block* block = OpenedBlocks[static_cast<std::size_t>(i)].Block;
    if (!force && block->IsOpen) break;

    if (TrackTrivia && LinesBefore != nullptr && !LinesBefore->empty()) {
      // A single pending blank line belongs after this block; several go after its outermost
      // container below the document.
      Block* owner = LinesBefore->size() == 1 ? block : block->FindRootMostContainerParent();
      auto& trivia = owner->GetOrSetBlockTrivia();
      if (trivia.LinesAfter == nullptr) {
        trivia.LinesAfter = std::make_unique<std::vector<StringSlice>>();
      }
      trivia.LinesAfter->insert(trivia.LinesAfter->end(), LinesBefore->begin(), LinesBefore->end());
      LinesBefore.reset();
    }
    CloseAt(i);
  }
  UpdateLastBlockAndContainer(-1);
}

void BlockProcessor::OpenAll() noexcept {
  // The unreached entries were never cleared on this line: they stay as they are. Their flags
  // may be stale, but nothing reads a flag below the top of the stack before the next line's
  // continue step sets or clears it again, and the top is open.
  const int reachedEnd = unreachedEnd_ > 0 ? unreachedFrom_ : static_cast<int>(OpenedBlocks.size());
  for (int i = 1; i < reachedEnd; ++i)
    OpenedBlocks[static_cast<std::size_t>(i)].Block->IsOpen = true;
  unreachedFrom_ = unreachedEnd_ = 0;
}

}  // namespace Zarodor::Parsers
