#pragma once

// Small parsers for tests of the parse driver, the inline processor and the pipeline, so that
// those tests do not depend on the CommonMark parsers.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/helpers/OrderedList.h"
#include "engine/helpers/StringSlice.h"
#include "engine/parsers/BlockParser.h"
#include "engine/parsers/BlockProcessor.h"
#include "engine/parsers/IPostInlineProcessor.h"
#include "engine/parsers/InlineParser.h"
#include "engine/parsers/InlineProcessor.h"
#include "engine/syntax/ParagraphBlock.h"
#include "engine/syntax/QuoteBlock.h"
#include "engine/syntax/inlines/ContainerInline.h"
#include "engine/syntax/inlines/HtmlInline.h"
#include "engine/syntax/inlines/LineBreakInline.h"

namespace ZarodorTests {

using Zarodor::Helpers::StringSlice;
using Zarodor::Parsers::BlockParser;
using Zarodor::Parsers::BlockProcessor;
using Zarodor::Parsers::BlockState;
using Zarodor::Parsers::InlineParser;
using Zarodor::Parsers::InlineProcessor;

// Any non-blank line starts a paragraph, which takes every following non-blank line.
class TestParagraphParser final : public BlockParser {
 public:
  TestParagraphParser() { SetParagraphParserType(typeid(TestParagraphParser)); }

  BlockState TryOpen(BlockProcessor& processor) override {
    if (processor.IsBlankLine()) return BlockState::None;
    auto* paragraph = processor.New<Zarodor::Syntax::ParagraphBlock>(this);
    paragraph->SetColumn(processor.Column);
    paragraph->SetLine(processor.LineIndex);
    paragraph->Span = Zarodor::Syntax::SourceSpan(processor.Start(), processor.Line.End);
    processor.NewBlocks.push_back(paragraph);
    return BlockState::Continue;
  }
  BlockState TryContinue(BlockProcessor& processor, Zarodor::Syntax::Block& block) override {
    if (processor.IsBlankLine()) return BlockState::BreakDiscard;
    block.UpdateSpanEnd(processor.Line.End);
    return BlockState::Continue;
  }
};

// '>' quotes (the marker and one space after it).
class TestQuoteParser final : public BlockParser {
 public:
  TestQuoteParser() { OpeningCharacters = {U'>'}; }

  BlockState TryOpen(BlockProcessor& processor) override {
    auto* quote = processor.New<Zarodor::Syntax::QuoteBlock>(this);
    quote->QuoteChar = '>';
    quote->SetColumn(processor.Column);
    quote->Span = Zarodor::Syntax::SourceSpan(processor.Start(), processor.Line.End);
    processor.NextChar();
    if (processor.CurrentChar() == ' ') processor.NextChar();
    processor.NewBlocks.push_back(quote);
    return BlockState::Continue;
  }
  BlockState TryContinue(BlockProcessor& processor, Zarodor::Syntax::Block& block) override {
    if (processor.CurrentChar() != '>') return BlockState::None;
    processor.NextChar();
    if (processor.CurrentChar() == ' ') processor.NextChar();
    block.UpdateSpanEnd(processor.Line.End);
    return BlockState::Continue;
  }
};

// Declines every '*' (like an emphasis run that can neither open nor close).
class DecliningStarParser final : public InlineParser {
 public:
  DecliningStarParser() { OpeningCharacters = {U'*'}; }
  bool Match(InlineProcessor&, StringSlice& slice) override {
    slice.NextChar();  // a declining parser may move the slice; the processor restores it
    return false;
  }
};

// A line feed becomes a line break, hard when two spaces came before it.
class TestLineBreakParser final : public InlineParser {
 public:
  TestLineBreakParser() { OpeningCharacters = {U'\n'}; }
  bool Match(InlineProcessor& processor, StringSlice& slice) override {
    auto* lineBreak = processor.New<Zarodor::Syntax::Inlines::LineBreakInline>();
    lineBreak->IsHard = slice.PeekCharExtra(-1) == ' ' && slice.PeekCharExtra(-2) == ' ';
    lineBreak->NewLine = Zarodor::Helpers::NewLine::LineFeed;
    int line = 0;
    int column = 0;
    lineBreak->Span.Start = processor.GetSourcePosition(slice.Start, line, column);
    lineBreak->Span.End = lineBreak->Span.Start;
    lineBreak->SetLine(line);
    lineBreak->SetColumn(column);
    slice.NextChar();
    processor.Inline = lineBreak;
    return true;
  }
};

// '@' becomes a one-character raw HTML inline positioned by the processor.
class MarkerParser final : public InlineParser {
 public:
  MarkerParser() { OpeningCharacters = {U'@'}; }
  bool Match(InlineProcessor& processor, StringSlice& slice) override {
    auto* marker = processor.New<Zarodor::Syntax::Inlines::HtmlInline>(std::string_view("@"));
    int line = 0;
    int column = 0;
    marker->Span.Start = processor.GetSourcePosition(slice.Start, line, column);
    marker->Span.End = processor.GetSourcePosition(slice.Start);
    marker->SetLine(line);
    marker->SetColumn(column);
    slice.NextChar();
    processor.Inline = marker;
    return true;
  }
};

// '[' opens a container inline that stays open, so everything after it becomes its child.
class OpenBracketParser final : public InlineParser {
 public:
  OpenBracketParser() { OpeningCharacters = {U'['}; }
  bool Match(InlineProcessor& processor, StringSlice& slice) override {
    processor.Inline = processor.New<Zarodor::Syntax::Inlines::ContainerInline>();
    slice.NextChar();
    return true;
  }
};

// Runs an action for each character it opens at; the action decides the answer.
class ActionParser final : public InlineParser {
 public:
  using Action = std::function<bool(InlineProcessor&, StringSlice&)>;
  ActionParser(char32_t opening, Action action) : action_(std::move(action)) {
    OpeningCharacters = {opening};
  }
  bool Match(InlineProcessor& processor, StringSlice& slice) override {
    return action_(processor, slice);
  }

 private:
  Action action_;
};

// A post-inline processor that records its calls into a shared log and answers `result`.
class RecordingPostProcessor final : public InlineParser,
                                     public Zarodor::Parsers::IPostInlineProcessor {
 public:
  RecordingPostProcessor(std::string name, bool result, std::vector<std::string>& log)
      : name_(std::move(name)), result_(result), log_(log) {
    OpeningCharacters = {U'\x01'};
  }
  bool Match(InlineProcessor&, StringSlice&) override { return false; }
  bool PostProcess(InlineProcessor&, Zarodor::Syntax::Inlines::Inline* root,
                   Zarodor::Syntax::Inlines::Inline* lastChild, int index,
                   bool isFinalProcessing) override {
    log_.push_back(name_ + ":" + std::to_string(index) + (root != nullptr ? ":root" : "") +
                   (lastChild == nullptr ? ":end" : "") + (isFinalProcessing ? ":final" : ""));
    return result_;
  }

 private:
  std::string name_;
  bool result_;
  std::vector<std::string>& log_;
};

}  // namespace ZarodorTests
