#include "engine/parsers/inlines/LiteralInlineParser.h"

#include "engine/parsers/InlineProcessor.h"
#include "engine/parsers/inlines/InlineParserHelpers.h"
#include "engine/syntax/inlines/LiteralInline.h"

namespace Zarodor::Parsers::Inlines {

using Helpers::StringSlice;
using Syntax::Inlines::LiteralInline;

namespace {

// The node as a literal (or a family's class built on one), else null.
LiteralInline* AsLiteral(Syntax::Inlines::Inline* inl) noexcept {
  return inl != nullptr && inl->GetNodeType() == Syntax::NodeType::LiteralInline
             ? static_cast<LiteralInline*>(inl)
             : nullptr;
}

}  // namespace

bool LiteralInlineParser::Match(InlineProcessor& processor, StringSlice& slice) {
  const std::string_view text = slice.Text;
  const int start = slice.Start;

  // Jump to the next character at which some parser may start.
  int next = processor.Parsers()->IndexOfOpeningCharacter(text, start + 1, slice.End);
  int length;
  if (next < 0) {
    next = slice.End + 1;
    length = next - start;
  } else {
    length = next - start;
    // Spaces before a line end belong to the line break (it decides from them whether the
    // break is hard); they stay consumed but are not part of the literal.
    const char atNext = text[static_cast<std::size_t>(next)];
    if (!processor.TrackTrivia() && (atNext == '\n' || atNext == '\r')) {
      while (length > 0 && text[static_cast<std::size_t>(start + length - 1)] == ' ') --length;
    }
  }

  LiteralInline* previous = AsLiteral(processor.Inline());
  if (previous != nullptr && previous->Content.Text.data() == text.data() &&
      previous->Content.Text.size() == text.size() && previous->Content.End + 1 == start) {
    // Text split only by a parser that declined: one node, not one per pass.
    previous->Content.End = start + length - 1;
    previous->Span.End = processor.GetSourcePosition(start + length - 1);
  } else if (length > 0) {
    auto* literal = processor.New<LiteralInline>(StringSlice(text, start, start + length - 1));
    SetSourceSpan(processor, *literal, start, start + length - 1);
    processor.Emit(literal);
  }

  slice.Start = next;

  if (PostMatch && AsLiteral(processor.Inline()) != nullptr) PostMatch(processor, slice);
  return true;
}

}  // namespace Zarodor::Parsers::Inlines
