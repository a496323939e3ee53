#include "engine/parsers/ParagraphBlockParser.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/helpers/CharHelper.h"
#include "engine/helpers/LinkHelper.h"
#include "engine/helpers/NewLine.h"
#include "engine/parsers/BlockProcessor.h"
#include "engine/syntax/BlankLineBlock.h"
#include "engine/syntax/HeadingBlock.h"
#include "engine/syntax/LinkReferenceDefinition.h"
#include "engine/syntax/LinkReferenceDefinitionExtensions.h"
#include "engine/syntax/LinkReferenceDefinitionGroup.h"
#include "engine/syntax/ListItemBlock.h"
#include "engine/syntax/ParagraphBlock.h"
#include "engine/syntax/QuoteBlock.h"
#include "engine/syntax/TypeTest.h"

namespace Zarodor::Parsers {

using Helpers::StringLine;
using Helpers::StringLineGroup;
using Helpers::StringSlice;
using Syntax::Block;
using Syntax::HeadingBlock;
using Syntax::LinkReferenceDefinition;
using Syntax::LinkReferenceDefinitionExtensions;
using Syntax::LinkReferenceDefinitionGroup;
using Syntax::ParagraphBlock;
using Syntax::SourceSpan;

namespace {

SourceSpan Shift(SourceSpan span, int delta) noexcept {
  return span.IsEmpty() ? span : SourceSpan(span.Start + delta, span.End + delta);
}

// Turns positions of the character stream over a paragraph's lines into slices of the text. A
// piece within one line, or over lines that follow each other in the text, is a slice of the
// text itself; a piece over lines with container markers between them (inside a quote or a
// list item) is copied into the document as the stream has it, so it holds neither too much
// nor too little.
struct StreamSlicer {
  const StringLineGroup& Lines;
  int FirstLine;    // the line where the stream position `Base` lies
  int FirstOffset;  // the offset of `Base` in that line's slice
  int Base;
  Helpers::Arena& Arena;

  static int SegmentLength(const StringLine& line) noexcept {
    return line.Slice.Length() + Helpers::NewLineExtensions::Length(line.Slice.NewLine);
  }

  // The line of a stream position and the position's offset in that line.
  std::pair<int, int> Locate(int position) const noexcept {
    int line = FirstLine;
    int offset = FirstOffset + position - Base;
    while (line < Lines.Count() - 1 && offset >= SegmentLength(Lines[line])) {
      offset -= SegmentLength(Lines[line]);
      ++line;
    }
    return {line, offset};
  }

  bool FollowEachOther(int from, int to) const noexcept {
    for (int k = from; k < to; ++k) {
      const StringSlice& slice = Lines[k].Slice;
      const StringSlice& next = Lines[k + 1].Slice;
      if (next.Text.data() != slice.Text.data() ||
          next.Start != slice.Start + SegmentLength(Lines[k])) {
        return false;
      }
    }
    return true;
  }

  StringSlice operator()(SourceSpan span) const {
    if (span.IsEmpty()) return StringSlice::Empty;
    const auto [startLine, startOffset] = Locate(span.Start);
    const auto [endLine, endOffset] = Locate(span.End);
    const StringSlice& first = Lines[startLine].Slice;
    if (FollowEachOther(startLine, endLine)) {
      return StringSlice(first.Text, first.Start + startOffset,
                         Lines[endLine].Slice.Start + endOffset);
    }
    std::string copy;
    for (int k = startLine; k <= endLine; ++k) {
      const StringSlice& slice = Lines[k].Slice;
      std::string segment(slice.AsSpan());
      segment += Helpers::NewLineExtensions::AsString(slice.NewLine);
      const int from = k == startLine ? startOffset : 0;
      const int to = k == endLine ? endOffset + 1 : static_cast<int>(segment.size());
      copy.append(segment, static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    }
    char* chars = Arena.AllocateChars(copy.size());
    copy.copy(chars, copy.size());
    const std::string_view text(chars, copy.size());
    return StringSlice(text, 0, static_cast<int>(copy.size()) - 1);
  }
};

// The trivia form of one definition: its white space and raw pieces as slices of the text,
// it takes the paragraph's pending lines and stands in the paragraph's parent just before the
// paragraph.
void PlaceDefinitionTrivia(LinkReferenceDefinition& definition,
                           const Helpers::LinkReferenceDefinitionTrivia& trivia,
                           const StreamSlicer& slice, LinkReferenceDefinitionGroup& group,
                           ParagraphBlock& paragraph) {
  auto& record = definition.GetOrSetDerivedTrivia<LinkReferenceDefinition::TriviaProperties>();
  record.LabelWithTrivia = slice(trivia.LabelWithTrivia);
  record.TriviaBeforeUrl = slice(trivia.TriviaBeforeUrl);
  record.UnescapedUrl = slice(trivia.RawUrl);
  record.TriviaBeforeTitle = slice(trivia.TriviaBeforeTitle);
  record.UnescapedTitle = slice(trivia.RawTitle);
  auto& blockTrivia = definition.GetOrSetBlockTrivia();
  blockTrivia.TriviaBefore = slice(trivia.TriviaBeforeLabel);
  blockTrivia.TriviaAfter = slice(trivia.TriviaAfterTitle);
  if (auto* paragraphTrivia = paragraph.TryGetBlockTrivia()) {
    blockTrivia.LinesBefore = std::move(paragraphTrivia->LinesBefore);
  }
  group.Remove(&definition);
  if (Syntax::ContainerBlock* parent = paragraph.Parent()) {
    parent->Insert(parent->IndexOf(&paragraph), &definition);
  }
}

// Whether the label at the start of `slice` (on its '[') surely closes on this line with
// something other than ':' right after it, so that no definition can start here: a paragraph
// that begins with a link is settled without the definition parser. The scan reads the label as
// that parser does (a backslash takes the next character with it); on a nested '[', a label that
// goes on past the line or one that closes before ':', it leaves the decision to the parser.
bool LabelEndsWithoutColon(const StringSlice& slice) noexcept {
  const std::string_view text = slice.Text;
  const int stop = slice.LastReadable();
  for (int i = slice.Start + 1; i < stop; ++i) {
    const char c = text[static_cast<std::size_t>(i)];
    if (c == '\\') {
      ++i;
    } else if (c == '[') {
      return false;
    } else if (c == ']') {
      return text[static_cast<std::size_t>(i) + 1] != ':';
    }
  }
  return false;
}

// The trivia lines waiting for the next block (the processor's, with trivia on).
using WaitingLines = std::unique_ptr<std::vector<StringSlice>>;

// The steps of MatchDefinitions, each inlined into it.

// Moves a parsed definition's spans from the scan's positions to text indexes.
[[gnu::always_inline]] inline void ShiftDefinitionSpans(LinkReferenceDefinition& definition,
                                                        const StringLine& first, int delta) {
  definition.SetLine(first.Line);
  definition.Span = Shift(definition.Span, delta);
  definition.LabelSpan = Shift(definition.LabelSpan, delta);
  definition.UrlSpan = Shift(definition.UrlSpan, delta);
  definition.TitleSpan = Shift(definition.TitleSpan, delta);
}

// A definition whose title was dropped ends right after its destination; the rest of that
// line is white space and belongs to the definition, line ending included (a "\r\n"
// ending as much as a "\n"), so the paragraph text does not begin with an empty line.
// (Round-trip output keeps that white space with the paragraph.)
[[gnu::always_inline]] inline void SkipRestOfDefinitionLine(StringLineGroup::Iterator& scan) {
  for (char c = scan.CurrentChar(); (c == ' ' || c == '\t') && scan.Offset >= 0;) {
    c = scan.NextChar();
  }
  if (scan.CurrentChar() == '\r' && scan.Offset >= 0) scan.NextChar();
}

// Cuts the consumed part off the lines: whole lines before `firstLine`, then `firstOffset`
// bytes of that line.
[[gnu::always_inline]] inline void CutConsumedLines(StringLineGroup& lines, int firstLine,
                                                    int firstOffset) {
  if (firstLine >= lines.Count()) {
    lines.RemoveStartRange(lines.Count());
    return;
  }
  lines.RemoveStartRange(firstLine);
  if (firstOffset > 0) {
    StringLine& first = lines[0];
    const std::string_view consumed = first.Slice.Text.substr(
        static_cast<std::size_t>(first.Slice.Start), static_cast<std::size_t>(firstOffset));
    first.Slice.Start += firstOffset;
    // Columns count code points.
    first.Column += static_cast<int>(Helpers::CharHelper::CountCodePoints(consumed));
  }
}

// Trivia only: what followed the paragraph now waits for the next block.
void PassOnLinesAfter(ParagraphBlock& paragraph, WaitingLines& waitingLines) {
  auto* paragraphTrivia = paragraph.TryGetBlockTrivia();
  if (paragraphTrivia == nullptr || paragraphTrivia->LinesAfter == nullptr) return;
  if (waitingLines == nullptr) {
    waitingLines = std::move(paragraphTrivia->LinesAfter);
    return;
  }
  waitingLines->insert(waitingLines->end(), paragraphTrivia->LinesAfter->begin(),
                       paragraphTrivia->LinesAfter->end());
  paragraphTrivia->LinesAfter.reset();
}

// Takes definition after definition off the start of the lines. One cursor runs over the lines
// for the whole loop and the consumed part is cut off once at the end, so a paragraph of many
// definitions costs time in proportion to its length. Each scan runs on a copy of the cursor
// and sees exactly what a fresh cursor over the remaining lines would see; its positions are
// turned into text indexes of the line where the remaining part begins.
template <bool WithTrivia>
bool MatchDefinitions(StringLineGroup& lines, BlockProcessor& processor, ParagraphBlock* paragraph,
                      WaitingLines* waitingLines) {
  if (lines.Count() <= 0) return false;
  if constexpr (!WithTrivia) {
    // The common case, a paragraph of text, is settled without walking its lines.
    const StringSlice& firstSlice = lines[0].Slice;
    if (!firstSlice.IsEmpty() && firstSlice.CurrentChar() != '[') return false;
    if (LabelEndsWithoutColon(firstSlice)) return false;
  }
  StringLineGroup::Iterator cursor(lines);
  // Without trivia a definition begins with the '[' of its label.
  if (!WithTrivia && cursor.CurrentChar() != '[') return false;

  Syntax::MarkdownDocument& document = *processor.Document();
  LinkReferenceDefinitionGroup* group = nullptr;
  bool taken = false;
  int firstLine = 0;    // the line where the remaining part begins
  int firstOffset = 0;  // bytes of that line already consumed
  int base = cursor.Start;
  for (;;) {
    if (firstLine >= lines.Count() || (!WithTrivia && cursor.CurrentChar() != '[')) break;
    StringLineGroup::Iterator scan = cursor;
    LinkReferenceDefinition* definition = nullptr;
    Helpers::LinkReferenceDefinitionTrivia trivia;
    bool parsed;
    if constexpr (WithTrivia) {
      parsed = LinkReferenceDefinition::TryParseTrivia(scan, document, definition, trivia);
    } else {
      parsed = LinkReferenceDefinition::TryParse(scan, document, definition);
    }
    if (!parsed) break;

    if (group == nullptr) {
      group =
          &LinkReferenceDefinitionExtensions::GetLinkReferenceDefinitions(document, !WithTrivia);
    }
    group->Set(definition->Label, definition);

    const StringLine& first = lines[firstLine];
    const int delta = first.Slice.Start + firstOffset - base;
    ShiftDefinitionSpans(*definition, first, delta);
    if constexpr (WithTrivia) {
      const StreamSlicer slicer{lines, firstLine, firstOffset, base, document.GetArena()};
      PlaceDefinitionTrivia(*definition, trivia, slicer, *group, *paragraph);
    }
    taken = true;

    if constexpr (!WithTrivia) SkipRestOfDefinitionLine(scan);

    if (scan.IsEmpty()) {
      firstLine = lines.Count();
      firstOffset = 0;
      break;
    }
    firstLine = scan.SliceIndex;
    if (scan.Offset > 0) {
      firstOffset = scan.Offset;
    } else {
      firstOffset = 0;
      // Standing on the ending of the previous line: a fresh cursor would stand on the first
      // character of the next one.
      if (scan.Offset < 0) scan.NextChar();
    }
    cursor = scan;
    base = cursor.Start;
  }
  if (!taken) return false;

  CutConsumedLines(lines, firstLine, firstOffset);
  if constexpr (WithTrivia) PassOnLinesAfter(*paragraph, *waitingLines);
  return true;
}

// Whether the lines may begin with a definition (without trivia): the first test of
// `MatchDefinitions`, made before its call.
bool MayStartWithDefinition(const StringLineGroup& lines) noexcept {
  if (lines.Count() <= 0) return false;
  const StringSlice& first = lines.Lines()[0].Slice;
  return first.IsEmpty() || first.CurrentChar() == '[';
}

// Strips the spaces and tabs that start every line and end the last one. Other white space
// (U+00A0, U+3000) is text, and the spaces that end an inner line make its hard line break.
void TrimContentLines(StringLineGroup& lines) noexcept {
  for (StringLine& line : lines) line.Slice.TrimStartSpacesAndTabs();
  const int count = lines.Count();
  if (count > 0) lines[count - 1].Slice.TrimEndSpacesAndTabs();
}

// A paragraph of definitions only leaves the tree; the list that holds it must still see that a
// block followed the blank line before it. Blank-line markers live only in list items, and when
// the paragraph closes only the marker of the blank line that closed it may follow it.
void MarkBlankLineBeforeRemoved(const ParagraphBlock& paragraph) noexcept {
  const Syntax::ContainerBlock* parent = paragraph.Parent();
  if (parent == nullptr || parent->GetNodeType() != Syntax::NodeType::ListItemBlock) return;
  const auto isMarker = [](const Syntax::Block* block) {
    return block->GetNodeType() == Syntax::NodeType::BlankLineBlock;
  };
  const auto children = parent->Children();
  for (std::size_t i = children.size(); i-- > 1;) {
    if (children[i] != &paragraph) {
      if (!isMarker(children[i])) return;
      continue;
    }
    if (isMarker(children[i - 1])) {
      static_cast<Syntax::BlankLineBlock*>(children[i - 1])->FollowedByRemovedBlock = true;
    }
    return;
  }
}

}  // namespace

ParagraphBlockParser::ParagraphBlockParser() {
  SetParagraphParserType(typeid(ParagraphBlockParser));
}

BlockState ParagraphBlockParser::TryOpen(BlockProcessor& processor) {
  if (processor.IsBlankLine()) return BlockState::None;

  auto* paragraph = processor.New<ParagraphBlock>(this);
  paragraph->SetColumn(processor.Column());
  paragraph->Span = SourceSpan(processor.Start(), processor.Line().End);
  if (processor.TrackTrivia()) {
    paragraph->GetOrSetBlockTrivia().LinesBefore =
        std::move(BlockProcessorInternals::LinesBefore(processor));
    paragraph->NewLine = processor.Line().NewLine;
  }
  processor.PushNewBlock(paragraph);
  return BlockState::Continue;
}

BlockState ParagraphBlockParser::TryContinue(BlockProcessor& processor, Block& block) {
  if (processor.IsBlankLine()) return BlockState::BreakDiscard;

  auto& paragraph = static_cast<ParagraphBlock&>(block);
  if (ParseSetexHeadings && processor.Indent() < 4) {
    // Most lines cannot be an underline: they do not even start with one of its characters.
    const char c = processor.CurrentChar();
    if (c != '=' && c != '-') {
      paragraph.Span.End = processor.Line().End;
      return BlockState::Continue;
    }
    return TryParseSetexHeading(processor, paragraph);
  }
  // A code-indented line never interrupts a paragraph: it is paragraph text.
  paragraph.NewLine = processor.Line().NewLine;
  paragraph.Span.End = processor.Line().End;
  return BlockState::Continue;
}

char ParagraphBlockParser::GetHeadingChar(StringSlice& line, int& count) {
  count = 0;
  const char headingChar = line.CurrentChar();
  if (headingChar != '=' && headingChar != '-') return '\0';
  char c = headingChar;
  while (c == headingChar) {
    ++count;
    c = line.NextChar();
  }
  while (c != '\0') {
    if (c != ' ' && c != '\t') return '\0';
    c = line.NextChar();
  }
  return headingChar;
}

BlockState ParagraphBlockParser::TryParseSetexHeading(BlockProcessor& processor,
                                                      ParagraphBlock& paragraph) {
  StringSlice line = processor.Line();
  int count = 0;
  const char headingChar = GetHeadingChar(line, count);
  if (headingChar == '\0') {
    paragraph.Span.End = processor.Line().End;
    return BlockState::Continue;
  }

  // A lazy line (one that a container around the paragraph did not take) is paragraph text, not
  // an underline. This is decided before the definitions are looked at: the line then simply
  // continues the paragraph, whose definitions are taken when it closes, as for any other text
  // line.
  if (!processor.IsParagraphContinued(&paragraph)) {
    paragraph.Span.End = processor.Line().End;
    return BlockState::Continue;
  }

  const bool foundDefinitions =
      processor.TrackTrivia()
          ? TryMatchLinkReferenceDefinitionTrivia(paragraph.Lines, processor, paragraph)
          : TryMatchLinkReferenceDefinition(paragraph.Lines, processor);
  if (foundDefinitions && paragraph.Lines.Count() <= 0) {
    // Nothing is left to be a heading: the underline is text of its own.
    paragraph.Span.End = processor.Line().End;
    return BlockState::Continue;
  }

  processor.Discard(&paragraph);

  StringSlice triviaBefore;
  if (processor.TrackTrivia()) triviaBefore = processor.UseTrivia(processor.Start() - 1);
  while (processor.CurrentChar() == headingChar) processor.NextChar();

  auto* heading = processor.New<HeadingBlock>(this);
  heading->SetColumn(paragraph.Column());
  heading->Span = SourceSpan(paragraph.Span.Start, processor.Line().End);
  heading->Level = headingChar == '=' ? 1 : 2;
  heading->HeaderCharCount = count;
  heading->IsSetext = true;
  heading->Lines = std::move(paragraph.Lines);
  if (processor.TrackTrivia()) {
    auto& trivia = heading->GetOrSetBlockTrivia();
    if (auto* paragraphTrivia = paragraph.TryGetBlockTrivia()) {
      trivia.LinesBefore = std::move(paragraphTrivia->LinesBefore);
    }
    trivia.TriviaBefore = triviaBefore;
    trivia.TriviaAfter =
        StringSlice(processor.Line().Text, processor.Start(), processor.Line().End);
    heading->NewLine = processor.Line().NewLine;
    heading->GetOrSetDerivedTrivia<HeadingBlock::TriviaProperties>().SetextNewline =
        paragraph.NewLine;
  } else {
    TrimContentLines(heading->Lines);
  }
  processor.PushNewBlock(heading);
  return BlockState::BreakDiscard;
}

bool ParagraphBlockParser::Close(BlockProcessor& processor, Block& block) {
  // The setext headings made from paragraphs come here too.
  if (!Syntax::IsExactly<ParagraphBlock>(block)) return true;

  auto& paragraph = static_cast<ParagraphBlock&>(block);
  if (processor.TrackTrivia()) {
    TryMatchLinkReferenceDefinitionTrivia(paragraph.Lines, processor, paragraph);
  } else if (MayStartWithDefinition(paragraph.Lines)) {
    TryMatchLinkReferenceDefinition(paragraph.Lines, processor);
  }
  const int count = paragraph.Lines.Count();
  if (count <= 0) {
    MarkBlankLineBeforeRemoved(paragraph);
    return false;
  }

  if (!processor.TrackTrivia()) TrimContentLines(paragraph.Lines);
  return true;
}

bool ParagraphBlockParser::TryMatchLinkReferenceDefinition(StringLineGroup& lines,
                                                           BlockProcessor& processor) {
  return MatchDefinitions<false>(lines, processor, nullptr, nullptr);
}

bool ParagraphBlockParser::TryMatchLinkReferenceDefinitionTrivia(StringLineGroup& lines,
                                                                 BlockProcessor& processor,
                                                                 ParagraphBlock& paragraph) {
  return MatchDefinitions<true>(lines, processor, &paragraph,
                                &BlockProcessorInternals::LinesBefore(processor));
}

}  // namespace Zarodor::Parsers
