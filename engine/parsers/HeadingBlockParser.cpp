/*
 * Turns a line that starts with a run of '#' into a heading block in one step. TryOpen counts the
 * run, creates and pushes the block, then shortens the processor's own line so that a closing run
 * is left out of the content. Close trims the stored lines later. With trivia tracking on, the
 * separator and the closing run are recorded on the block and Close trims nothing.
 */
#include "engine/parsers/HeadingBlockParser.h"

#include <utility>

#include "engine/parsers/BlockProcessor.h"
#include "engine/syntax/HeadingBlock.h"

namespace Zarodor::Parsers {

using Helpers::CharHelper;
using Helpers::StringSlice;
using Syntax::Block;
using Syntax::HeadingBlock;
using Syntax::SourceSpan;

HeadingBlockParser::HeadingBlockParser() { OpeningCharacters = {U'#'}; }

BlockState HeadingBlockParser::TryOpen(BlockProcessor& processor) {
  if (processor.IsCodeIndent()) return BlockState::None;

  const int column = processor.Column();
  const int sourcePosition = processor.Start();
  const char matchingChar = processor.CurrentChar();
  int leadingCount = 0;
  char c = matchingChar;
  // The count may go one past the limit, which is how a longer run shows: with a limit of 6, seven
  // '#' give 7 and are refused below.
  while (c == matchingChar && leadingCount <= MaxLeadingCount) {
    ++leadingCount;
    c = processor.NextChar();
  }
  if (leadingCount > MaxLeadingCount || leadingCount > HeadingBlock::MaxLevel ||
      (c != '\0' && !CharHelper::IsSpaceOrTab(c))) {
    // Counting moved the cursor, so a refusal must restore both position and column.
    processor.SetCursor(sourcePosition, column);
    return BlockState::None;
  }

  auto* heading = processor.New<HeadingBlock>(this);
  heading->HeaderChar = matchingChar;
  heading->Level = static_cast<std::int16_t>(leadingCount);
  heading->SetColumn(column);
  heading->Span.Start = sourcePosition;

  if (processor.TrackTrivia()) {
    auto& trivia = heading->GetOrSetBlockTrivia();
    auto& headingTrivia = heading->GetOrSetDerivedTrivia<HeadingBlock::TriviaProperties>();
    if (CharHelper::IsSpaceOrTab(c)) {
      headingTrivia.TriviaAfterAtxHeaderChar =
          StringSlice(processor.Line().Text, processor.Start(), processor.Start());
      processor.NextChar();
    }
    trivia.TriviaBefore = processor.UseTrivia(sourcePosition - 1);
    trivia.LinesBefore = std::move(BlockProcessorInternals::LinesBefore(processor));
    heading->NewLine = processor.Line().NewLine;
  } else {
    // Exactly one column after the run is skipped: a tab there is split.
    processor.GoToColumn(column + leadingCount + 1);
  }

  processor.PushNewBlock(heading);
  StringSlice& line = BlockProcessorInternals::MutableLine(processor);
  if (TryParseAttributes) TryParseAttributes(processor, line, *heading);

  // Strip a closing run of '#' preceded by a space or a tab (trailing spaces ignored).
  const int endBeforeStrip = line.End;
  // One before the content, so that i can land on the separator: "# ##" then becomes an empty
  // heading.
  const int stop = line.Start - 1;
  int i = line.End;
  while (i > stop && CharHelper::IsSpaceOrTab(line.Text[static_cast<std::size_t>(i)])) --i;
  const int runEnd = i;
  while (i > stop && line.Text[static_cast<std::size_t>(i)] == matchingChar) --i;
  // In "# foo ##" i stops at the space at 5, so End becomes 4; in "# foo#" it stops at 'o' and the
  // '#' stays text.
  if (runEnd - i > 0 && i >= 0 &&
      CharHelper::IsSpaceOrTab(line.Text[static_cast<std::size_t>(i)])) {
    line.End = i - 1;
  }

  heading->Span.End = line.End;
  if (processor.TrackTrivia()) {
    const StringSlice triviaAfter(line.Text, line.End + 1, endBeforeStrip);
    heading->GetOrSetBlockTrivia().TriviaAfter = triviaAfter;
    auto& headingTrivia = heading->GetOrSetDerivedTrivia<HeadingBlock::TriviaProperties>();
    // In "# ##" the one space is both separator and start of the trailing trivia; clearing the
    // former keeps it from being recorded twice.
    if (triviaAfter.Overlaps(headingTrivia.TriviaAfterAtxHeaderChar)) {
      headingTrivia.TriviaAfterAtxHeaderChar = StringSlice::Empty;
    }
  }
  return BlockState::Break;
}

bool HeadingBlockParser::Close(BlockProcessor& processor, Block& block) {
  // Only spaces and tabs part the text from the markers; other white space is the author's text.
  if (!processor.TrackTrivia()) {
    for (Helpers::StringLine& line : static_cast<HeadingBlock&>(block).Lines) {
      line.Slice.TrimStartSpacesAndTabs();
      line.Slice.TrimEndSpacesAndTabs();
    }
  }
  return true;
}

}  // namespace Zarodor::Parsers
