/*
 * Parses footers line by line. TryOpen consumes the two carets and pushes the new block, and
 * TryContinue strips the same prefix from later lines, so both leave the cursor at the content.
 * The marker stored on the block is what those later lines are compared with.
 */
#include "engine/extensions/footers/FooterBlockParser.h"

#include "engine/extensions/footers/FooterBlock.h"
#include "engine/parsers/BlockProcessor.h"

namespace Zarodor::Extensions::Footers {

using Parsers::BlockProcessor;
using Parsers::BlockState;

FooterBlockParser::FooterBlockParser() { OpeningCharacters = {U'^'}; }

BlockState FooterBlockParser::TryOpen(BlockProcessor& processor) {
  if (processor.IsCodeIndent()) return BlockState::None;

  const char marker = processor.CurrentChar();
  if (processor.Line().PeekChar() != marker) return BlockState::None;

  // Taken before the cursor moves, so the span covers the marker: for "^^ note" at column 0 the
  // footer starts at the first caret and its content at column 3.
  const int column = processor.Column();
  const int sourcePosition = processor.Start();
  processor.NextChar();
  const char next = processor.NextChar();
  // On the opening line a tab gives one column to the marker; the rest of it is indentation.
  if (next == ' ' || next == '\t') processor.NextColumn();

  auto* footer = processor.New<FooterBlock>(this);
  footer->OpeningCharacter = marker;
  footer->Span = Syntax::SourceSpan(sourcePosition, processor.Line().End);
  footer->SetColumn(column);
  footer->SetLine(processor.LineIndex());
  processor.PushNewBlock(footer);
  return BlockState::Continue;
}

BlockState FooterBlockParser::TryContinue(BlockProcessor& processor, Syntax::Block& block) {
  if (processor.IsCodeIndent()) return BlockState::None;

  auto& footer = static_cast<FooterBlock&>(block);
  const char marker = footer.OpeningCharacter;
  if (processor.CurrentChar() == marker && processor.Line().PeekChar() == marker) {
    processor.NextChar();
    if (processor.NextChar() == ' ') processor.NextChar();
    // The end moves forward only, to the end of the latest marked line.
    if (footer.Span.End < processor.Line().End) footer.Span.End = processor.Line().End;
    return BlockState::Continue;
  }
  // Reached by a line without both carets, one with a single caret included.
  return processor.IsBlankLine() ? BlockState::BreakDiscard : BlockState::None;
}

}  // namespace Zarodor::Extensions::Footers
