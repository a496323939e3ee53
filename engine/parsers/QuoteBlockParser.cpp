/*
 * Opens a quote at its marker and decides line by line whether it stays open. Both steps go
 * through SkipMarker, which moves the processor past the marker and at most one column of white
 * space, so the rest of the line is read as the quote's content. With trivia tracking on, each
 * marked line also leaves a QuoteBlockLine on the block.
 */
#include "engine/parsers/QuoteBlockParser.h"

#include <utility>

#include "engine/parsers/BlockProcessor.h"
#include "engine/syntax/QuoteBlock.h"

namespace Zarodor::Parsers {

using Syntax::QuoteBlock;
using Syntax::QuoteBlockLine;

QuoteBlockParser::QuoteBlockParser() { OpeningCharacters = {U'>'}; }

void QuoteBlockParser::SkipMarker(BlockProcessor& processor, QuoteBlock& quote) {
  const int markerPosition = processor.Start();
  const char c = processor.NextChar();
  bool hasSpaceAfterQuoteChar = false;
  if (c == ' ') {
    processor.NextColumn();
    hasSpaceAfterQuoteChar = true;
    BlockProcessorInternals::SetQuoteSpaceSkipped(processor);
  } else if (c == '\t') {
    // Only one column of the tab belongs to the marker; the rest stays for the content.
    processor.NextColumn();
  }

  if (processor.TrackTrivia()) {
    QuoteBlockLine quoteLine;
    quoteLine.HasQuoteChar = true;
    quoteLine.HasSpaceAfterQuoteChar = hasSpaceAfterQuoteChar;
    quoteLine.NewLine = processor.Line().NewLine;
    // Takes the text up to just before the marker; this must come before SetTriviaStart, which
    // moves the trivia start past the marker.
    quoteLine.TriviaBefore = processor.UseTrivia(markerPosition - 1);
    BlockProcessorInternals::SetTriviaStart(processor, processor.Start());
    if (processor.Line().IsEmptyOrWhitespace()) {
      quoteLine.TriviaAfter = processor.UseTrivia(processor.Line().End);
    }
    quote.QuoteLines().push_back(quoteLine);
  }
}

BlockState QuoteBlockParser::TryOpen(BlockProcessor& processor) {
  if (processor.Indent() > 3) return BlockState::None;

  // Read before SkipMarker moves the processor, so the column and span begin at the marker itself.
  const int column = processor.Column();
  const int sourcePosition = processor.Start();
  auto* quote = processor.New<QuoteBlock>(this);
  quote->QuoteChar = processor.CurrentChar();
  quote->SetColumn(column);
  quote->Span = Syntax::SourceSpan(sourcePosition, processor.Line().End);
  if (processor.TrackTrivia()) {
    quote->GetOrSetBlockTrivia().LinesBefore =
        std::move(BlockProcessorInternals::LinesBefore(processor));
  }
  SkipMarker(processor, *quote);
  processor.PushNewBlock(quote);
  return BlockState::Continue;
}

BlockState QuoteBlockParser::TryContinue(BlockProcessor& processor, Syntax::Block& block) {
  if (processor.IsCodeIndent()) return BlockState::None;

  auto& quote = static_cast<QuoteBlock&>(block);
  if (processor.CurrentChar() != quote.QuoteChar) {
    // A blank line without the marker ends the quote, while other text gives None, so a paragraph
    // inside can still take the line by lazy continuation.
    if (processor.IsBlankLine()) return BlockState::BreakDiscard;
    if (processor.TrackTrivia()) {
      QuoteBlockLine quoteLine;
      quoteLine.NewLine = processor.Line().NewLine;
      quote.QuoteLines().push_back(quoteLine);
    }
    return BlockState::None;
  }

  SkipMarker(processor, quote);
  quote.Span.End = processor.Line().End;
  return BlockState::Continue;
}

}  // namespace Zarodor::Parsers
