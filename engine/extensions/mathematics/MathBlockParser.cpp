#include "engine/extensions/mathematics/MathBlockParser.h"

#include <string_view>

#include "engine/parsers/BlockProcessor.h"
#include "engine/renderers/html/HtmlAttributes.h"
#include "engine/syntax/ParagraphBlock.h"
#include "engine/syntax/TypeTest.h"

namespace Zarodor::Extensions::Mathematics {

using Helpers::StringSlice;
using Parsers::BlockProcessor;
using Parsers::BlockState;

namespace {

bool IsSpaceOrTab(char c) noexcept { return c == ' ' || c == '\t'; }

// The length of the run of '$' that starts at `index` of the slice's text.
int DollarRun(const StringSlice& slice, int index) noexcept {
  int end = index;
  while (end <= slice.End && slice.Text[static_cast<std::size_t>(end)] == '$') ++end;
  return end - index;
}

// The first character after the spaces and tabs from `index` on; '\0' at the line's end.
char FirstAfterSpaces(const StringSlice& slice, int index) noexcept {
  while (index <= slice.End && IsSpaceOrTab(slice.Text[static_cast<std::size_t>(index)])) ++index;
  return index <= slice.End ? slice.Text[static_cast<std::size_t>(index)] : '\0';
}

// A closing run at the end of a content line ("\end{aligned}$$"): where the text before it ends
// and where the run starts and ends.
struct ClosingAtEnd {
  int TextEnd = -1;  // -1: the line does not end so
  int RunStart = -1;
  int RunEnd = -1;
};

// The run of at least two '$' that ends the line from the cursor after some text, only spaces
// and tabs following it. A '$' right after a backslash is the text's.
ClosingAtEnd FindClosingAtEnd(const StringSlice& line) noexcept {
  const std::string_view text = line.Text;
  auto at = [&](int index) { return text[static_cast<std::size_t>(index)]; };
  ClosingAtEnd found;
  int end = line.End;
  while (end >= line.Start && IsSpaceOrTab(at(end))) --end;
  int start = end;
  while (start >= line.Start && at(start) == '$') --start;
  // `start` is now on the character before the run.
  if (start >= line.Start && at(start) == '\\') ++start;
  ++start;
  if (end - start + 1 < 2) return found;
  int textEnd = start - 1;
  while (textEnd >= line.Start && IsSpaceOrTab(at(textEnd))) --textEnd;
  if (textEnd < line.Start) return found;
  found.TextEnd = textEnd;
  found.RunStart = start;
  found.RunEnd = end;
  return found;
}

}  // namespace

MathBlockParser::MathBlockParser() {
  OpeningCharacters = {U'$'};
  MinimumMatchCount = 2;
  MaximumMatchCount = 2;
  InfoParser = &MathBlockParser::NoInfoParser;
}

MathBlock* MathBlockParser::CreateFencedBlock(BlockProcessor& processor) {
  auto* block = processor.New<MathBlock>(this);
  if (!DefaultClass.empty()) {
    Renderers::Html::HtmlAttributesExtensions::AddClass(*block, *processor.Document(), {},
                                                        DefaultClass);
  }
  return block;
}

BlockState MathBlockParser::TryOpen(BlockProcessor& processor) {
  Syntax::Block* current = processor.CurrentBlock();
  if (current != nullptr && !processor.IsCodeIndent() &&
      Syntax::IsExactly<Syntax::ParagraphBlock>(*current) &&
      processor.IsParagraphContinued(current)) {
    const StringSlice& line = processor.Line();
    const int count = DollarRun(line, line.Start);
    // Only a label or a group may follow the run here: the paragraph above is a formula only
    // on the strength of this line.
    const char after = FirstAfterSpaces(line, line.Start + count);
    if (count >= 2 && (after == '\0' || after == '(' || after == '{')) {
      auto& paragraph = static_cast<Syntax::ParagraphBlock&>(*current);
      const int opening = FindOpeningLine(paragraph);
      if (opening >= 0) {
        MathBlock& math = TakeFormula(processor, paragraph, opening, count);
        return FinishClosingLine(processor, math, count) ? BlockState::BreakDiscard
                                                         : BlockState::Continue;
      }
    }
  }
  return FencedBlockParserBase<MathBlock>::TryOpen(processor);
}

BlockState MathBlockParser::TryContinue(BlockProcessor& processor, Syntax::Block& block) {
  auto& math = static_cast<MathBlock&>(block);
  if (processor.CurrentChar() == '$' && !processor.IsCodeIndent()) {
    const StringSlice& line = processor.Line();
    const int count = DollarRun(line, line.Start);
    if (count >= math.OpeningFencedCharCount &&
        FirstAfterSpaces(line, line.Start + count) != '\0') {
      math.ClosingFencedCharCount = count;
      math.Span.End = line.Start + count - 1;
      // Not continued: the line goes on to the open step from the cursor, past the run.
      return FinishClosingLine(processor, math, count) ? BlockState::BreakDiscard
                                                       : BlockState::None;
    }
  }
  const BlockState state = FencedBlockParserBase<MathBlock>::TryContinue(processor, block);
  if (state != BlockState::Continue) return state;
  // A formula may end on its last line: "\end{aligned}$$".
  const ClosingAtEnd closing = FindClosingAtEnd(processor.Line());
  if (closing.TextEnd < 0) return state;
  math.ClosingFencedCharCount = closing.RunEnd - closing.RunStart + 1;
  math.Span.End = closing.RunEnd;
  processor.SetLineEnd(closing.TextEnd);
  return BlockState::Break;
}

bool MathBlockParser::NoInfoParser(BlockProcessor&, StringSlice& line, Syntax::IFencedBlock&,
                                   char) {
  for (const char c : line.AsSpan()) {
    if (!IsSpaceOrTab(c)) return false;
  }
  return true;
}

int MathBlockParser::FindOpeningLine(const Syntax::ParagraphBlock& paragraph) {
  for (int i = paragraph.Lines.Count() - 1; i >= 0; --i) {
    const std::string_view text = paragraph.Lines[i].Slice.AsSpan();
    const std::size_t last = text.rfind("$$");
    if (last == std::string_view::npos) continue;
    std::size_t start = last;
    while (start > 0 && text[start - 1] == '$') --start;
    const bool exactlyTwo = start == last;
    if (!exactlyTwo || start != text.find_first_not_of(" \t")) return -1;
    const bool hasText = text.find_first_not_of(" \t", start + 2) != std::string_view::npos;
    return hasText ? i : -1;
  }
  return -1;
}

MathBlock& MathBlockParser::TakeFormula(BlockProcessor& processor,
                                        Syntax::ParagraphBlock& paragraph, int opening,
                                        int closeCount) {
  MathBlock& math = *CreateFencedBlock(processor);
  const Helpers::StringLine& first = paragraph.Lines[opening];
  StringSlice content = first.Slice;
  content.TrimStartSpacesAndTabs();
  const int fence = content.Start;
  content.Start += 2;
  content.TrimStartSpacesAndTabs();

  math.FencedChar = '$';
  math.OpeningFencedCharCount = 2;
  math.ClosingFencedCharCount = closeCount;
  math.SetLine(first.Line);
  math.SetColumn(first.Column + (fence - first.Slice.Start));
  math.Span = Syntax::SourceSpan(fence, processor.Start() + closeCount - 1);

  Syntax::MarkdownDocument& document = *processor.Document();
  // The text after "$$" starts with no space or tab, so its column needs no tab arithmetic.
  math.AppendLine(document, content, first.Column + (content.Start - first.Slice.Start), first.Line,
                  first.Position, processor.TrackTrivia());
  for (int i = opening + 1; i < paragraph.Lines.Count(); ++i) {
    const Helpers::StringLine& line = paragraph.Lines[i];
    math.AppendLine(document, line.Slice, line.Column, line.Line, line.Position,
                    processor.TrackTrivia());
  }

  Syntax::ContainerBlock* parent = paragraph.Parent();
  if (opening == 0) {
    processor.Discard(&paragraph);
    paragraph.Lines.Release();
  } else {
    while (paragraph.Lines.Count() > opening) paragraph.Lines.RemoveAt(paragraph.Lines.Count() - 1);
    paragraph.Span.End = paragraph.Lines[opening - 1].Slice.End;
    processor.Close(&paragraph);
  }
  // Through the stack, so that the block is closed as any other and its handlers see it.
  parent->Add(&math);
  math.IsOpen = true;
  processor.Open(&math);
  processor.Close(&math);
  return math;
}

bool MathBlockParser::FinishClosingLine(BlockProcessor& processor, Syntax::Block& block,
                                        int count) {
  for (int i = 0; i < count; ++i) processor.NextChar();
  while (IsSpaceOrTab(processor.CurrentChar())) processor.NextChar();
  if (processor.IsBlankLine()) return true;
  // What follows the run starts a line of its own: "$$    (1)" is a label, not code.
  processor.RestartIndent();
  if (!TryParseAttributes) return false;
  StringSlice rest = processor.Line();
  if (!TryParseAttributes(processor, rest, block)) return false;
  while (rest.End >= rest.Start && IsSpaceOrTab(rest.Text[static_cast<std::size_t>(rest.End)])) {
    --rest.End;
  }
  if (rest.IsEmpty()) return true;
  // A label before the group stays text.
  processor.SetLineEnd(rest.End);
  return false;
}

}  // namespace Zarodor::Extensions::Mathematics
