/*
 * Turns a line ending into a break node in the leaf kinds that allow it, deciding hardness from
 * the two characters before it and the parser's option.
 */
#include "engine/parsers/inlines/LineBreakInlineParser.h"

#include "engine/parsers/InlineProcessor.h"
#include "engine/parsers/inlines/InlineParserHelpers.h"
#include "engine/syntax/LeafBlock.h"
#include "engine/syntax/inlines/LineBreakInline.h"

namespace Zarodor::Parsers::Inlines {

using Helpers::NewLine;
using Helpers::StringSlice;

LineBreakInlineParser::LineBreakInlineParser() { OpeningCharacters = {U'\n', U'\r'}; }

bool LineBreakInlineParser::Match(InlineProcessor& processor, StringSlice& slice) {
  // Only paragraphs and setext headings span lines.
  if (processor.Block() == nullptr ||
      (!processor.Block()->IsParagraphBlock() &&
       processor.Block()->GetNodeType() != Syntax::NodeType::HeadingBlock)) {
    return false;
  }

  // Saved before the slice advances, since the span starts here; the look-back for spaces is also
  // relative to this position.
  const int start = slice.Start;
  // The literal before left these spaces out of its text.
  const bool hardBySpaces = slice.PeekCharExtra(-1) == ' ' && slice.PeekCharExtra(-2) == ' ';

  // Stays LineFeed even for CR or CR LF unless trivia is tracked.
  NewLine kind = NewLine::LineFeed;
  if (slice.CurrentChar() == '\r') {
    if (slice.PeekChar(1) == '\n') {
      // Skips the CR whether or not trivia is tracked, so CR LF gives one break instead of two.
      slice.NextChar();
      if (processor.TrackTrivia()) kind = NewLine::CarriageReturnLineFeed;
    } else if (processor.TrackTrivia()) {
      kind = NewLine::CarriageReturn;
    }
  }
  slice.NextChar();

  auto* lineBreak = processor.New<Syntax::Inlines::LineBreakInline>();
  lineBreak->IsHard = EnableSoftAsHard || hardBySpaces;
  lineBreak->IsBackslash = false;
  lineBreak->NewLine = kind;
  SetSourceSpan(processor, *lineBreak, start, start);
  // Only a recorded CR LF widens the span to two characters; without trivia tracking the same
  // ending keeps a one-character span.
  if (kind == NewLine::CarriageReturnLineFeed) lineBreak->Span.End = lineBreak->Span.Start + 1;
  processor.Emit(lineBreak);
  return true;
}

}  // namespace Zarodor::Parsers::Inlines
