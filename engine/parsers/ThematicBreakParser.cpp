#include "engine/parsers/ThematicBreakParser.h"

#include <utility>

#include "engine/parsers/BlockProcessor.h"
#include "engine/syntax/ParagraphBlock.h"
#include "engine/syntax/ThematicBreakBlock.h"
#include "engine/syntax/TypeTest.h"

namespace Zarodor::Parsers {

using Helpers::StringSlice;
using Syntax::SourceSpan;

ThematicBreakParser::ThematicBreakParser() { OpeningCharacters = {U'-', U'_', U'*'}; }

ThematicBreakParser& ThematicBreakParser::Default() {
  static ThematicBreakParser instance;
  return instance;
}

BlockState ThematicBreakParser::TryOpen(BlockProcessor& processor) {
  if (processor.IsCodeIndent()) return BlockState::None;

  const StringSlice& line = processor.Line();
  const char breakChar = line.CurrentChar();
  // Nested list items each try a break on the same rest of the line: the refusal is found once.
  if (processor.LastNonBreakPosition(breakChar) >= line.Start) return BlockState::None;
  int breakCharCount = 0;
  bool hasSpacesSinceLastMatch = false;
  bool hasInnerSpaces = false;
  for (int i = line.Start; i <= line.End; ++i) {
    const char c = line.Text[static_cast<std::size_t>(i)];
    if (c == breakChar) {
      ++breakCharCount;
      if (hasSpacesSinceLastMatch) hasInnerSpaces = true;
      hasSpacesSinceLastMatch = false;
    } else if (c == ' ' || c == '\t') {
      hasSpacesSinceLastMatch = true;
    } else {
      return BlockState::None;
    }
  }
  return OpenBreak(processor, breakChar, breakCharCount, hasInnerSpaces);
}

// Not inlined: a line refused by the scan then needs no saved registers.
[[gnu::noinline]] BlockState ThematicBreakParser::OpenBreak(BlockProcessor& processor,
                                                            char breakChar, int breakCharCount,
                                                            bool hasInnerSpaces) {
  const StringSlice& line = processor.Line();
  // A run of '-' right after a paragraph is its setext underline, unless the line would only
  // continue the paragraph lazily (a container around it did not take the line).
  Syntax::Block* current = processor.CurrentBlock();
  if (breakChar == '-' && !hasInnerSpaces && current != nullptr &&
      Syntax::IsExactly<Syntax::ParagraphBlock>(*current) &&
      processor.IsParagraphContinued(current)) {
    return BlockState::None;
  }
  if (breakCharCount < 3) return BlockState::None;

  auto* thematicBreak = processor.New<Syntax::ThematicBreakBlock>(this);
  thematicBreak->SetColumn(processor.Column());
  thematicBreak->Span = SourceSpan(processor.Start(), line.End);
  thematicBreak->ThematicChar = breakChar;
  thematicBreak->ThematicCharCount = breakCharCount;
  thematicBreak->Content = StringSlice(line.Text, processor.TriviaStart(), line.End, line.NewLine);
  if (processor.TrackTrivia()) {
    thematicBreak->GetOrSetBlockTrivia().LinesBefore =
        std::move(BlockProcessorInternals::LinesBefore(processor));
    thematicBreak->NewLine = line.NewLine;
  }
  processor.PushNewBlock(thematicBreak);
  return BlockState::BreakDiscard;
}

}  // namespace Zarodor::Parsers
