#include "engine/parsers/BlockProcessor.h"

#include <algorithm>
#include <string>

#include "engine/helpers/CharHelper.h"
#include "engine/helpers/LineReader.h"
#include "engine/helpers/ThrowHelper.h"
#include "engine/syntax/Block.h"
#include "engine/syntax/ContainerBlock.h"
#include "engine/syntax/EmptyBlock.h"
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

void BlockProcessor::Setup(Syntax::MarkdownDocument* document, BlockParserList* parsers,
                           MarkdownParserContext* context, bool trackTrivia) {
  if (document == nullptr) ThrowHelper::ArgumentNullException("document");
  if (parsers == nullptr) ThrowHelper::ArgumentNullException("parsers");
  document_ = document;
  parsers_ = parsers;
  context_ = context;
  trackTrivia_ = trackTrivia;
}

BlockLineDriver BlockProcessor::CreateChild() {
  return BlockLineDriver(document_, parsers_, context_, trackTrivia_);
}

void BlockLineDriver::Restart() {
  BlockProcessor& processor = *processor_;
  Syntax::MarkdownDocument* const document = processor.document_;
  BlockParserList* const parsers = processor.parsers_;
  MarkdownParserContext* const context = processor.context_;
  const bool trackTrivia = processor.trackTrivia_;
  processor.Reset();
  processor.Setup(document, parsers, context, trackTrivia);
}

void BlockProcessor::Reset() {
  lineGroupsShrink_ = true;
  document_ = nullptr;
  parsers_ = nullptr;
  context_ = nullptr;
  currentContainer_ = nullptr;
  currentBlock_ = nullptr;
  lastBlock_ = nullptr;
  continuedParagraph_ = nullptr;
  currentStackIndex_ = 0;
  lineOrigin_ = 0;
  currentLinePosition_ = 0;
  lineIndex_ = 0;
  column_ = 0;
  columnBeforeIndent_ = 0;
  startBeforeIndent_ = 0;
  triviaStart_ = 0;
  quoteSpaceSkipped_ = false;
  isLazy_ = false;
  continueProcessingLine_ = false;
  trackTrivia_ = false;
  line_ = StringSlice::Empty;
  newBlocks_.clear();
  openedBlocks_.clear();
  linesBefore_.reset();
  measuredIndent_.Text = nullptr;
  nonBreakScans_ = {};
  unreachedFrom_ = unreachedEnd_ = 0;
  replacement_ = nullptr;
  continuedThrough_ = -1;
  stackNoted_ = false;
}

// --- Line and cursor ---------------------------------------------------------------------------

char BlockProcessor::NextChar() {
  const char c = line_.CurrentChar();
  if (c == '\t') {
    column_ = NextTabStop(column_);
  } else if (!CharHelper::IsUtf8Continuation(c)) {
    ++column_;  // one column per code point
  }
  return line_.NextChar();
}

void BlockProcessor::NextColumn() {
  const char c = line_.CurrentChar();
  if (c == '\t') {
    // The cursor stays on the tab until its columns are used up: a tab met at a tab stop still
    // spans four columns after a marker took the first one.
    ++column_;
    if ((column_ & 3) == 0) line_.NextChar();
    return;
  }
  if (!CharHelper::IsUtf8Continuation(c)) ++column_;
  line_.NextChar();
}

void BlockProcessor::ParseIndentRun() {
  const int startBefore = line_.Start;
  const int columnBefore = column_;
  SkipIndentChars();
  if (column_ != columnBefore) {
    startBeforeIndent_ = startBefore;
    columnBeforeIndent_ = columnBefore;
  }
}

int BlockProcessor::LastNonBreakPosition(char breakChar) {
  NonBreakScan& scan = nonBreakScans_[breakChar == '-' ? 0 : breakChar == '*' ? 1 : 2];
  if (scan.Text == line_.Text.data() && scan.LineEnd == line_.End && scan.LineIndex == lineIndex_ &&
      scan.Char == breakChar) {
    return scan.Position;
  }
  // The text before the line ends with a line break, so the scan stops there at the latest.
  int position = std::min(int{line_.End}, static_cast<int>(line_.Text.size()) - 1);
  while (position >= 0) {
    const char c = line_.Text[static_cast<std::size_t>(position)];
    if (c != breakChar && c != ' ' && c != '\t') break;
    --position;
  }
  scan = NonBreakScan{line_.Text.data(), line_.End, lineIndex_, breakChar, position};
  return position;
}

void BlockProcessor::SkipIndentChars() {
  // Runs shorter than this are scanned: measuring them would cost more than it saves.
  constexpr int kMeasuredRunLength = 16;
  const int start = line_.Start;
  const int column = column_;
  // Only a run measured in this line can be jumped over; the scan does not change the line.
  const bool measuredHere =
      measuredIndent_.LineEnd == line_.End && measuredIndent_.Text == line_.Text.data();
  for (;;) {
    const char c = line_.CurrentChar();
    if (c == '\t') {
      if (measuredHere && JumpOverMeasuredIndent()) return;
      column_ = NextTabStop(column_);
    } else if (c == ' ') {
      if (measuredHere && JumpOverMeasuredIndent()) return;
      ++column_;
    } else {
      break;
    }
    line_.NextChar();
  }
  if (line_.Start - start >= kMeasuredRunLength) MeasureIndent(start, column);
}

bool BlockProcessor::JumpOverMeasuredIndent() noexcept {
  const MeasuredIndent& run = measuredIndent_;
  if (line_.Start < run.Start || line_.Start >= run.End || run.Text != line_.Text.data() ||
      run.LineEnd != line_.End ||
      run.Columns[static_cast<std::size_t>(line_.Start - run.Start)] != column_) {
    return false;
  }
  line_.Start = run.End;
  column_ = run.Columns.back();
  return true;
}

void BlockProcessor::MeasureIndent(int start, int column) {
  MeasuredIndent& run = measuredIndent_;
  run.Text = line_.Text.data();
  run.LineEnd = line_.End;
  run.Start = start;
  run.End = line_.Start;
  run.Columns.clear();
  run.Columns.push_back(column);
  for (int position = start; position < run.End; ++position) {
    column =
        line_.Text[static_cast<std::size_t>(position)] == '\t' ? NextTabStop(column) : column + 1;
    run.Columns.push_back(column);
  }
}

void BlockProcessor::RestartIndent() {
  startBeforeIndent_ = line_.Start;
  columnBeforeIndent_ = column_;
}

void BlockProcessor::StepOverCodePoint(int& column) {
  // Steps the cursor over one code point (all its bytes) that is not a tab.
  ++column;
  ++line_.Start;
  while (line_.Start <= line_.End &&
         CharHelper::IsUtf8Continuation(line_.Text[static_cast<std::size_t>(line_.Start)])) {
    ++line_.Start;
  }
}

void BlockProcessor::GoToColumn(int column) {
  if (column < columnBeforeIndent_) {
    line_.Start = lineOrigin_;
    column_ = 0;
    columnBeforeIndent_ = 0;
    startBeforeIndent_ = lineOrigin_;
  } else {
    GoToIndentStart();
  }
  while (line_.Start <= line_.End && column_ < column) {
    const char c = line_.Text[static_cast<std::size_t>(line_.Start)];
    if (c == '\t') {
      column_ = NextTabStop(column_);
      ++line_.Start;
    } else if (c == ' ') {
      ++column_;
      ++line_.Start;
    } else {
      StepOverCodePoint(column_);
      columnBeforeIndent_ = column_;
      startBeforeIndent_ = line_.Start;
    }
  }
  if (column_ > column) {
    // A tab spans the target: keep the rest of it for the next reader.
    column_ = column;
    if (line_.Start > 0) --line_.Start;
  }
}

void BlockProcessor::UnwindAllIndents() {
  int cursor = line_.Start;
  while (cursor > lineOrigin_) {
    if (trackTrivia_ && quoteSpaceSkipped_ && cursor <= triviaStart_) break;
    const char c = line_.Text[static_cast<std::size_t>(cursor - 1)];
    if (c != ' ' && c != '\t') break;
    --cursor;
  }
  if (cursor == line_.Start) return;

  line_.Start = lineOrigin_;
  column_ = 0;
  while (line_.Start < cursor) {
    const char c = line_.Text[static_cast<std::size_t>(line_.Start)];
    if (c == '\t') {
      column_ = NextTabStop(column_);
    } else if (!CharHelper::IsUtf8Continuation(c)) {
      ++column_;
    }
    ++line_.Start;
  }
  columnBeforeIndent_ = column_;
  startBeforeIndent_ = line_.Start;
}

StringSlice BlockProcessor::UseTrivia(int end) {
  if (line_.Text.data() == nullptr) ThrowHelper::ArgumentNullException_text();
  StringSlice trivia(line_.Text, triviaStart_, end);
  triviaStart_ = end + 1;
  return trivia;
}

// --- Open-block stack --------------------------------------------------------------------------

void BlockProcessor::ClearUnreached() const noexcept {
  const int end = std::min(unreachedEnd_, static_cast<int>(openedBlocks_.size()));
  for (int i = unreachedFrom_; i < end; ++i) {
    openedBlocks_[static_cast<std::size_t>(i)].Block->IsOpen = false;
  }
  unreachedFrom_ = unreachedEnd_ = 0;
}

void BlockProcessor::Open(Block* block) {
  ClearUnreached();
  if (block == nullptr) ThrowHelper::ArgumentNullException("block");
  if (!block->IsOpen) ThrowHelper::ArgumentException("The block must be opened", "block");
  openedBlocks_.emplace_back(block);
}

void BlockProcessor::Close(Block* block) {
  ClearUnreached();
  for (int k = static_cast<int>(openedBlocks_.size()) - 1; k >= 0; --k) {
    if (openedBlocks_[static_cast<std::size_t>(k)].Block != block) continue;
    for (int i = static_cast<int>(openedBlocks_.size()) - 1; i >= k; --i) {
      if (i < static_cast<int>(openedBlocks_.size())) CloseAt(i);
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
  Block* block = openedBlocks_[static_cast<std::size_t>(index)].Block;
  block->IsOpen = false;
  replacement_ = nullptr;
  if (BlockParser* parser = block->Parser) {
    if (parser->Close(*this, *block)) {
      if (parser->Closed.HasSubscribers()) parser->Closed.Invoke(*this, *block);
      if (lineGroupsShrink_ && block->IsLeafBlock()) {
        static_cast<LeafBlock*>(block)->Lines.ShrinkToFit();
      }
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
  if (replacement != nullptr && index < static_cast<int>(openedBlocks_.size()) &&
      openedBlocks_[static_cast<std::size_t>(index)].Block == replacement) {
    return true;
  }
  // A parser's Close may have changed the stack; remove this block's own entry.
  if (index < static_cast<int>(openedBlocks_.size()) &&
      openedBlocks_[static_cast<std::size_t>(index)].Block == block) {
    openedBlocks_.erase(openedBlocks_.begin() + index);
    return false;
  }
  for (int i = static_cast<int>(openedBlocks_.size()) - 1; i >= 0; --i) {
    if (openedBlocks_[static_cast<std::size_t>(i)].Block == block) {
      openedBlocks_.erase(openedBlocks_.begin() + i);
      return false;
    }
  }
  return false;
}

void BlockProcessor::Discard(Block* block) {
  ClearUnreached();
  for (int i = static_cast<int>(openedBlocks_.size()) - 1; i >= 1; --i) {
    if (openedBlocks_[static_cast<std::size_t>(i)].Block != block) continue;
    if (ContainerBlock* parent = block->Parent()) parent->Remove(block);
    openedBlocks_.erase(openedBlocks_.begin() + i);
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
  for (int i = static_cast<int>(openedBlocks_.size()) - 1; i >= 1; --i) {
    if (openedBlocks_[static_cast<std::size_t>(i)].Block != block) continue;
    openedBlocks_[static_cast<std::size_t>(i)].Block = replacement;
    replacement_ = replacement;
    stackNoted_ = true;
    return;
  }
}

void BlockProcessor::EndDeclined(Block& block) { Close(&block); }

void BlockProcessor::SettleUnreachedTop() {
  // The top block is not open and is no paragraph: nothing continues it lazily, so it closes on
  // this line anyway. Closed now, before a paragraph is opened over it, a paragraph that its
  // parser puts in its place meets the line as any paragraph left open would.
  ClearUnreached();
  const int top = static_cast<int>(openedBlocks_.size()) - 1;
  if (top < 1 || openedBlocks_[static_cast<std::size_t>(top)].Block->IsOpen) return;
  CloseOnly(top);
  UpdateLastBlockAndContainer(-1);
}

bool BlockProcessor::IsOpen(const Block* block) const noexcept {
  for (const auto& wrapper : openedBlocks_) {
    if (wrapper.Block == block) return true;
  }
  return false;
}

ContainerBlock* BlockProcessor::GetCurrentContainerOpened() const noexcept {
  ClearUnreached();
  ContainerBlock* container = currentContainer_;
  while (container != nullptr && !container->IsOpen) container = container->Parent();
  return container;
}

// --- Line algorithm ----------------------------------------------------------------------------

void BlockProcessor::UpdateLastBlockAndContainerDeep() {
  const Helpers::BlockWrapper* const bottom = openedBlocks_.data();
  const Helpers::BlockWrapper* entry = bottom + openedBlocks_.size();
  if (entry == bottom) {
    currentBlock_ = nullptr;
    lastBlock_ = nullptr;
    return;
  }
  currentBlock_ = (entry - 1)->Block;
  while (entry != bottom) {
    Block* block = (--entry)->Block;
    if (block->IsContainerBlock()) {
      currentContainer_ = static_cast<ContainerBlock*>(block);
      lastBlock_ = currentContainer_->LastChild();
      return;
    }
  }
  lastBlock_ = nullptr;
}

// Inlined: it runs for nearly every line, and the common append is a few stores.
[[gnu::always_inline]] inline void BlockProcessor::AppendLineTo(LeafBlock& leaf) {
  leaf.AppendLine(*document_, line_, column_, lineIndex_, currentLinePosition_, trackTrivia_,
                  lineOrigin_);
}

void BlockProcessor::AddLinesBeforeUpToCursor() {
  // Trivia only: the used-up rest of the line waits for the next block, and the cursor goes back
  // to where the indent began.
  if (linesBefore_ == nullptr) linesBefore_ = std::make_unique<std::vector<StringSlice>>();
  linesBefore_->emplace_back(line_.Text, triviaStart_, line_.Start - 1, line_.NewLine);
  line_.Start = startBeforeIndent_;
}

void BlockProcessor::GiveCarriedLines(std::size_t count) {
  // Trivia only: what the last line left pending after the markers of the innermost container
  // belongs to that container, which this line closes; the next block must not take it.
  Block* owner = openedBlocks_.back().Block;
  if (linesBefore_ == nullptr || openedBlocks_.size() < 2 || !owner->IsContainerBlock()) return;
  // A parser asked on this line may have taken the pending lines already.
  count = std::min(count, linesBefore_->size());
  auto& trivia = owner->GetOrSetBlockTrivia();
  if (trivia.LinesAfter == nullptr) {
    trivia.LinesAfter = std::make_unique<std::vector<StringSlice>>();
  }
  const auto end = linesBefore_->begin() + static_cast<std::ptrdiff_t>(count);
  trivia.LinesAfter->insert(trivia.LinesAfter->end(), linesBefore_->begin(), end);
  linesBefore_->erase(linesBefore_->begin(), end);
  if (linesBefore_->empty()) linesBefore_.reset();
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
      if (after.Text.data() == line_.Text.data() && !after.IsEmpty() && after.End >= line_.Start) {
        after.End = line_.Start - 1;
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

[[gnu::always_inline]] inline bool BlockProcessor::TakeStackNote(int index, int& continuedThrough) {
  stackNoted_ = false;
  continuedThrough = continuedThrough_;
  continuedThrough_ = -1;
  const bool replaced = replacement_ != nullptr && index < static_cast<int>(openedBlocks_.size()) &&
                        openedBlocks_[static_cast<std::size_t>(index)].Block == replacement_;
  replacement_ = nullptr;
  return replaced;
}

[[gnu::always_inline]] inline void BlockProcessor::EndLineAtDiscard(std::size_t carried) {
  if (carried > 0) GiveCarriedLines(carried);
  if (trackTrivia_ && IsBlankLine()) AddLinesBeforeUpToCursor();
}

[[gnu::always_inline]] inline void BlockProcessor::ContinueLeaf(Block& leaf, BlockState result,
                                                                std::size_t carried) {
  continueProcessingLine_ = false;
  if (!IsDiscard(result)) {
    if (trackTrivia_) [[unlikely]]
      TrimContinuedLeafTrivia(leaf);
    AppendLineTo(static_cast<LeafBlock&>(leaf));
  }
  leaf.IsOpen = KeepsOpen(result);
  if (result == BlockState::BreakDiscard) EndLineAtDiscard(carried);
}

[[gnu::always_inline]] inline void BlockProcessor::NoteUnreached(int reached, int stackEnd) {
  if (stackEnd < 0) stackEnd = static_cast<int>(openedBlocks_.size());
  unreachedFrom_ = std::min(reached, stackEnd);
  unreachedEnd_ = stackEnd;
}

// Asks each open block above the document, outermost first, whether it takes the line: a
// paragraph stops the walk (the open step continues it lazily), a leaf that takes the line takes
// all of it, a block that declines leaves the ones above it unreached.
[[gnu::always_inline]] inline void BlockProcessor::TryContinueBlocksBody() {
  isLazy_ = false;
  if (openedBlocks_.size() <= 1) {
    // Only the document is open: nothing to continue, and nothing left unreached.
    unreachedFrom_ = unreachedEnd_ = static_cast<int>(openedBlocks_.size());
    return;
  }
  const std::size_t carried = trackTrivia_ && linesBefore_ != nullptr ? linesBefore_->size() : 0;
  // Each block's flag is cleared when the loop reaches it; the ones above where it stops are
  // left to `ClearUnreached`.
  int reached = 1;
  int stackEnd = -1;
  Block* declined = nullptr;

  for (int i = 1; i < static_cast<int>(openedBlocks_.size()); ++i) {
    ParseIndent();
    Block* block = openedBlocks_[static_cast<std::size_t>(i)].Block;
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
    // The block gave its place to another: the line goes on with that one.
    if (stackNoted_ && TakeStackNote(i, continuedThrough)) [[unlikely]] {
      --i;
      continue;
    }
    if (result == BlockState::Skip) continue;
    if (result == BlockState::None) {
      if (carried > 0) GiveCarriedLines(carried);
      // A paragraph above is not reached: the line can only take it lazily. (Elsewhere a stale
      // record is harmless: the paragraph is reached again, closed, or not asked about.)
      continuedParagraph_ = nullptr;
      declined = block;
      break;
    }

    RestartIndent();
    const int size = static_cast<int>(openedBlocks_.size());
    if (i >= size) [[unlikely]]
      i = size - 1;
    const bool noNewBlocks = newBlocks_.empty();
    if (!noNewBlocks && i < size - 1) [[unlikely]] {
      ThrowHelper::InvalidOperationException(
          "A pending parser cannot add a new block when it is not the last pending block");
    }

    if (block->IsLeafBlock() && noNewBlocks) {
      ContinueLeaf(*block, result, carried);
      // A leaf takes the rest of the line: the stack above it is left as it is.
      NoteUnreached(reached, stackEnd);
      return;
    }

    block->IsOpen = KeepsOpen(result);
    if (result == BlockState::BreakDiscard) {
      EndLineAtDiscard(carried);
      continueProcessingLine_ = false;
      break;
    }

    const int sizeBefore = static_cast<int>(openedBlocks_.size());
    // The blocks up to there keep the open flags they had: they were open after the last line
    // and nothing has asked them since.
    if (continuedThrough > i && result == BlockState::Continue && newBlocks_.empty()) [[unlikely]] {
      i = std::min(continuedThrough, sizeBefore - 1);
      reached = i + 1;
    }
    if (continueProcessingLine_) {
      // Blocks pushed now are above every reached one and set their own flags.
      if (!newBlocks_.empty()) stackEnd = sizeBefore;
      ProcessNewBlocks(result, false);
    }
    if (i == sizeBefore - 1 || !continueProcessingLine_) break;
  }
  // Or not at all: a block that takes no lazy lines ends with what it holds when it declines.
  if (declined != nullptr && !declined->Parser->AllowsLazyLines) [[unlikely]]
    EndDeclined(*declined);
  NoteUnreached(reached, stackEnd);
}

[[gnu::always_inline]] inline bool BlockProcessor::OfferLineTo(
    BlockParserList::ParserSpan parsers) {
  for (BlockParser* parser : parsers) {
    isLazy_ = false;
    if (IsBlankLine()) {
      if (trackTrivia_) AddLinesBeforeUpToCursor();
      continueProcessingLine_ = false;
      return false;
    }

    UpdateLastBlockAndContainer(-1);
    if (!currentBlock_->IsParagraphBlock() && TopIsNotOpen() && parser->IsParagraphParser())
        [[unlikely]] {
      SettleUnreachedTop();
    }
    if (!parser->CanInterrupt(*this, *currentBlock_)) continue;

    isLazy_ = currentBlock_->IsParagraphBlock() && parser->IsParagraphParser();
    const BlockState result =
        isLazy_ ? parser->TryContinue(*this, *currentBlock_) : parser->TryOpen(*this);

    if (result == BlockState::None) {
      if (isLazy_ && IsBlankLine()) {
        continueProcessingLine_ = false;
        isLazy_ = false;
        return false;
      }
      continue;
    }

    UpdateLastBlockAndContainer(-1);
    if (isLazy_ && currentBlock_->IsParagraphBlock()) {
      // The paragraph took the line. Containers that did not match it stay open: this is the
      // lazy continuation.
      if (!IsDiscard(result)) {
        if (trackTrivia_) {
          UnwindAllIndents();
          if (Syntax::ContainerBlock* parent = currentBlock_->Parent();
              parent != nullptr && parent->GetNodeType() == Syntax::NodeType::QuoteBlock) {
            auto* quote = static_cast<Syntax::QuoteBlock*>(parent);
            auto& quoteLines = quote->QuoteLines();
            if (!quoteLines.empty()) quoteLines.back().TriviaAfter = UseTrivia(line_.Start - 1);
          }
        }
        AppendLineTo(*static_cast<LeafBlock*>(currentBlock_));
      }
      OpenAll();
      continueProcessingLine_ = false;
      isLazy_ = false;
      return false;
    }

    if (!newBlocks_.empty() || result != BlockState::BreakDiscard) {
      ProcessNewBlocks(result, true);
      return continueProcessingLine_;
    }

    continueProcessingLine_ = false;
    isLazy_ = false;
    return false;
  }
  isLazy_ = false;
  return false;
}

[[gnu::always_inline]] inline void BlockProcessor::TryOpenBlocksBody() {
  int previousStart = -1;
  while (continueProcessingLine_) {
    if (line_.Start == previousStart) {
      ThrowHelper::InvalidOperationException(
          "The parser is in an invalid infinite loop while trying to parse blocks at line [" +
          std::to_string(lineIndex_) + "] with line [" + line_.ToString() + "]");
    }
    const int passStart = line_.Start;

    ParseIndent();
    if (IsBlankLine()) {
      // What the first parser asked would do: the rest of the line is blank.
      if (!parsers_->ParsersByChar()[U'\0'].empty() || !parsers_->GlobalParsers().empty()) {
        isLazy_ = false;
        if (trackTrivia_) AddLinesBeforeUpToCursor();
        continueProcessingLine_ = false;
      }
      break;
    }
    const char c = CurrentChar();
    const char32_t codePoint =
        static_cast<unsigned char>(c) < 0x80
            ? static_cast<char32_t>(c)
            : Helpers::CharHelper::DecodeUtf8(line_.Text, static_cast<std::size_t>(line_.Start))
                  .CodePoint;
    const BlockParserList::ParserSpan parsers = parsers_->ParsersByChar()[codePoint];

    bool opened = !parsers.empty() && OfferLineTo(parsers);
    if (!opened) {
      const BlockParserList::ParserSpan globals = parsers_->GlobalParsers();
      if (globals.empty() || !continueProcessingLine_) break;
      if (!OfferLineTo(globals)) break;
    }

    RestartIndent();
    previousStart = passStart;
  }
}

void BlockProcessor::TryContinueBlocks() { TryContinueBlocksBody(); }

void BlockProcessor::TryOpenBlocks() { TryOpenBlocksBody(); }

[[gnu::always_inline]] inline void BlockProcessor::ProcessLineBody(const StringSlice& slice) {
  currentLinePosition_ = slice.Start;
  if (document_->LineStartIndexes) [[unlikely]] {
    document_->LineStartIndexes->push_back(slice.Start);
  }
  continueProcessingLine_ = true;
  ResetLine(slice, 0);
  TryContinueBlocksBody();
  if (continueProcessingLine_) TryOpenBlocksBody();
  CloseUnkept();
  ++lineIndex_;
}

void BlockProcessor::ProcessLine(const StringSlice& slice) { ProcessLineBody(slice); }

void BlockProcessor::ProcessLines(Helpers::LineReader& reader, LineWatch watch,
                                  std::size_t watchFrom) {
  // One loop with the steps inlined: a line costs no calls of its own.
  for (;;) {
    StringSlice line = reader.ReadLine();
    if (line.Text.data() == nullptr) break;
    if (static_cast<std::size_t>(line.End + 1) >= watchFrom) [[unlikely]] {
      line = watch(reader, *document_, line, watchFrom);
    }
    ProcessLineBody(line);
  }
}

void BlockProcessor::ProcessNewBlocks(BlockState result, bool allowClosing) {
  ClearUnreached();
  while (!newBlocks_.empty()) {
    Block* block = newBlocks_.back();
    newBlocks_.pop_back();
    if (block->Parser == nullptr) {
      ThrowHelper::InvalidOperationException("The new block [" + Syntax::GetTypeName(*block) +
                                             "] must have a valid Parser property");
    }
    block->SetLine(lineIndex_);

    if (block->IsLeafBlock()) {
      if (!IsDiscard(result)) {
        if (trackTrivia_ &&
            (block->IsParagraphBlock() || block->GetNodeType() == Syntax::NodeType::HtmlBlock)) {
          UnwindAllIndents();
        }
        AppendLineTo(*static_cast<LeafBlock*>(block));
      }
      if (!newBlocks_.empty()) {
        ThrowHelper::InvalidOperationException(
            "The NewBlocks is not empty. This is happening if a LeafBlock is not the last to be "
            "pushed");
      }
    }

    if (allowClosing) CloseUnkept();

    // A parser may have placed the block itself; then it is not moved.
    if (block->Parent() == nullptr) {
      UpdateLastBlockAndContainer(-1);
      currentContainer_->Add(block);
    }

    block->IsOpen = KeepsOpen(result);
    openedBlocks_.emplace_back(block);

    if (block->IsLeafBlock()) {
      continueProcessingLine_ = false;
      return;
    }
  }
  continueProcessingLine_ = !IsDiscard(result);
}

void BlockProcessor::CloseAll(bool force) {
  ClearUnreached();
  for (int i = static_cast<int>(openedBlocks_.size()) - 1; i >= 1; --i) {
    if (i >= static_cast<int>(openedBlocks_.size())) continue;
    Block* block = openedBlocks_[static_cast<std::size_t>(i)].Block;
    if (!force && block->IsOpen) break;

    if (trackTrivia_ && linesBefore_ != nullptr && !linesBefore_->empty()) {
      // A single pending blank line belongs after this block; several go after its outermost
      // container below the document.
      GiveLinesBeforeTo(linesBefore_->size() == 1 ? *block : *block->FindRootMostContainerParent());
    }
    CloseAt(i);
  }
  UpdateLastBlockAndContainer(-1);
}

void BlockProcessor::OpenAll() noexcept {
  // The unreached entries were never cleared on this line: they stay as they are. Their flags
  // may be stale, but nothing reads a flag below the top of the stack before the next line's
  // continue step sets or clears it again, and the top is open.
  const int reachedEnd =
      unreachedEnd_ > 0 ? unreachedFrom_ : static_cast<int>(openedBlocks_.size());
  for (int i = 1; i < reachedEnd; ++i)
    openedBlocks_[static_cast<std::size_t>(i)].Block->IsOpen = true;
  unreachedFrom_ = unreachedEnd_ = 0;
}

void BlockProcessor::GiveLinesBeforeTo(Block& owner) {
  auto& trivia = owner.GetOrSetBlockTrivia();
  if (trivia.LinesAfter == nullptr) {
    trivia.LinesAfter = std::make_unique<std::vector<StringSlice>>();
  }
  trivia.LinesAfter->insert(trivia.LinesAfter->end(), linesBefore_->begin(), linesBefore_->end());
  linesBefore_.reset();
}

void BlockProcessor::GiveTrailingTrivia() {
  Syntax::MarkdownDocument& document = *document_;
  Syntax::Block* lastBlock = lastBlock_;
  if (lastBlock != nullptr) {
    if (linesBefore_ != nullptr) {
      GiveLinesBeforeTo(*lastBlock->FindRootMostContainerParent());
    }
  } else if (document.Count() == 0) {
    // The blank lines of an empty text need a block to carry them.
    auto* empty = document.New<Syntax::EmptyBlock>(nullptr);
    auto& trivia = empty->GetOrSetBlockTrivia();
    trivia.LinesAfter = linesBefore_ != nullptr ? std::move(linesBefore_)
                                                : std::make_unique<std::vector<StringSlice>>();
    linesBefore_.reset();
    document.Add(empty);
  }
}

}  // namespace Zarodor::Parsers
