/*
 * Recognises figures fenced by '^' one line at a time. TryOpen stores the fence's character and
 * length on the new figure, and TryContinue measures later lines against them to tell content from
 * the closing fence. Text after either fence becomes a caption child of the figure.
 */
#include "engine/extensions/figures/FigureBlockParser.h"

#include "engine/extensions/figures/Figure.h"
#include "engine/extensions/figures/FigureCaption.h"
#include "engine/helpers/StringSlice.h"
#include "engine/parsers/BlockProcessor.h"

namespace Zarodor::Extensions::Figures {

using Helpers::StringSlice;
using Parsers::BlockProcessor;
using Parsers::BlockState;

namespace {

constexpr int MinimumFenceLength = 3;

// Only ever moves the end forward, so an end already further on is kept.
void RaiseSpanEnd(Figure& figure, int end) {
  if (figure.Span.End < end) figure.Span.End = end;
}

}  // namespace

FigureBlockParser::FigureBlockParser() { OpeningCharacters = {U'^'}; }

FigureCaption* FigureBlockParser::CreateCaption(BlockProcessor& processor, const StringSlice& text,
                                                int column) {
  auto* caption = processor.New<FigureCaption>(this);
  // A caption is complete on its fence line, so it is closed at once and takes no later lines.
  caption->IsOpen = false;
  caption->Span = Syntax::SourceSpan(text.Start, text.End);
  caption->SetLine(processor.LineIndex());
  caption->SetColumn(column);
  caption->AppendLine(*processor.Document(), text, column, processor.LineIndex(),
                      processor.CurrentLinePosition(), processor.TrackTrivia());
  return caption;
}

BlockState FigureBlockParser::TryOpen(BlockProcessor& processor) {
  if (processor.IsCodeIndent()) return BlockState::None;

  StringSlice rest = processor.Line();
  const char fenceChar = rest.CurrentChar();
  const int fenceStart = rest.Start;
  // Counting advances only this copy of the line, so declining below leaves the processor where it
  // was.
  const int count = rest.CountAndSkipChar(fenceChar);
  if (count < MinimumFenceLength) return BlockState::None;

  auto* figure = processor.New<Figure>(this);
  figure->Span = Syntax::SourceSpan(fenceStart, processor.Line().End);
  figure->SetLine(processor.LineIndex());
  figure->SetColumn(processor.Column());
  figure->FencedChar = fenceChar;
  figure->OpeningFencedCharCount = count;

  rest.TrimStart();
  if (!rest.IsEmpty()) {
    // For "^^^ Cap" at column 0, the fence and space move the start from 0 to 4, giving column 4.
    figure->Add(CreateCaption(processor, rest, figure->Column() + rest.Start - fenceStart));
  }
  processor.PushNewBlock(figure);
  return BlockState::ContinueDiscard;
}

BlockState FigureBlockParser::TryContinue(BlockProcessor& processor, Syntax::Block& block) {
  auto& figure = static_cast<Figure&>(block);
  StringSlice rest = processor.Line();
  const int fenceStart = rest.Start;
  const int count = rest.CountAndSkipChar(figure.FencedChar);
  // After an opening "^^^^", a line "^^^" counts 3 and is content, while "^^^^^" closes; a line
  // without a fence counts 0.
  if (count < figure.OpeningFencedCharCount || processor.IsCodeIndent()) {
    // Content: the indentation stays for the blocks inside.
    processor.GoToColumn(processor.ColumnBeforeIndent());
    RaiseSpanEnd(figure, processor.Line().End);
    return BlockState::Continue;
  }

  rest.TrimStart();
  if (!rest.IsEmpty()) {
    figure.Add(CreateCaption(processor, rest, processor.Column() + rest.Start - fenceStart));
  }
  RaiseSpanEnd(figure, processor.Line().End);
  // Discarding the line keeps the fence and its caption from being parsed again as content.
  return BlockState::BreakDiscard;
}

}  // namespace Zarodor::Extensions::Figures
