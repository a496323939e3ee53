/*
 * Turns a backslash and the character after it into one node; each success builds the node, sets
 * its source span, moves the slice past the consumed text and emits it. When neither case applies,
 * the slice has not moved and nothing was emitted, so the false return leaves the backslash
 * unconsumed.
 */
#include "engine/parsers/inlines/EscapeInlineParser.h"

#include "engine/helpers/CharHelper.h"
#include "engine/parsers/InlineProcessor.h"
#include "engine/parsers/inlines/InlineParserHelpers.h"
#include "engine/syntax/inlines/LineBreakInline.h"
#include "engine/syntax/inlines/LiteralInline.h"

namespace Zarodor::Parsers::Inlines {

using Helpers::CharHelper;
using Helpers::NewLine;
using Helpers::StringSlice;

EscapeInlineParser::EscapeInlineParser() { OpeningCharacters = {U'\\'}; }

bool EscapeInlineParser::Match(InlineProcessor& processor, StringSlice& slice) {
  const int start = slice.Start;
  const char c = slice.PeekChar(1);

  if (CharHelper::IsAsciiPunctuation(c)) {
    // The content leaves the backslash out, but the span covers both characters: for "\*" at
    // offset 5 the content is 6..6 and parsing resumes at 7.
    auto* literal = processor.New<Syntax::Inlines::LiteralInline>(
        StringSlice(slice.Text, start + 1, start + 1));
    SetSourceSpan(processor, *literal, start, start);
    literal->Span.End = literal->Span.Start + 1;
    slice.Start = start + 2;
    processor.Emit(literal);
    return true;
  }

  if (c == '\n' || c == '\r') {
    NewLine kind = NewLine::LineFeed;
    // Counts the backslash plus a one-character line ending; CR LF makes it 3, so the LF is not
    // met again as a second break.
    int consumed = 2;
    if (c == '\r') {
      if (slice.PeekChar(2) == '\n') {
        kind = NewLine::CarriageReturnLineFeed;
        consumed = 3;
      } else {
        kind = NewLine::CarriageReturn;
      }
    }
    auto* lineBreak = processor.New<Syntax::Inlines::LineBreakInline>();
    lineBreak->IsHard = true;
    lineBreak->IsBackslash = true;
    if (processor.TrackTrivia()) lineBreak->NewLine = kind;
    SetSourceSpan(processor, *lineBreak, start, start);
    lineBreak->Span.End = lineBreak->Span.Start + 1;
    slice.Start = start + consumed;
    processor.Emit(lineBreak);
    return true;
  }

  return false;
}

}  // namespace Zarodor::Parsers::Inlines
