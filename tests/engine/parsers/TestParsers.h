/*
 * Supplies simple block and inline parsers that tests plug into the engine in place of the real
 * ones. A block parser's TryOpen looks at the current line, moves past its marker and pushes new
 * blocks; TryContinue is then asked on later lines whether the block goes on, and strips the
 * indent or marker its children should not see. An inline parser's Match receives the slice at an
 * opening character, emits a node, moves the slice on and answers true, or declines with false.
 * LambdaParser and ActionParser leave these steps to functions given by the test, and
 * RecordingPostProcessor logs its calls instead of changing the tree.
 */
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
#include "engine/syntax/Block.h"
#include "engine/syntax/CodeBlock.h"
#include "engine/syntax/ListBlock.h"
#include "engine/syntax/ListItemBlock.h"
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
  // OpeningCharacters stays unset because a paragraph has no marker of its own.
  TestParagraphParser() { SetParagraphParserType(typeid(TestParagraphParser)); }

  BlockState TryOpen(BlockProcessor& processor) override {
    if (processor.IsBlankLine()) return BlockState::None;
    auto* paragraph = processor.New<Zarodor::Syntax::ParagraphBlock>(this);
    paragraph->SetColumn(processor.Column());
    paragraph->SetLine(processor.LineIndex());
    paragraph->Span = Zarodor::Syntax::SourceSpan(processor.Start(), processor.Line().End);
    processor.PushNewBlock(paragraph);
    return BlockState::Continue;
  }
  BlockState TryContinue(BlockProcessor& processor, Zarodor::Syntax::Block& block) override {
    if (processor.IsBlankLine()) return BlockState::BreakDiscard;
    // The span covers just the first line when the block opens, so each further line has to push
    // its end outward.
    block.UpdateSpanEnd(processor.Line().End);
    return BlockState::Continue;
  }
};

// '>' quotes, with the optional space after the marker.
class TestQuoteParser final : public BlockParser {
 public:
  TestQuoteParser() { OpeningCharacters = {U'>'}; }

  BlockState TryOpen(BlockProcessor& processor) override {
    if (processor.Indent() > 3) return BlockState::None;
    auto* quote = processor.New<Zarodor::Syntax::QuoteBlock>(this);
    quote->QuoteChar = processor.CurrentChar();
    // Column and span are read before NextChar, so that they point at the '>' and not at the
    // content after it.
    quote->SetColumn(processor.Column());
    quote->Span = Zarodor::Syntax::SourceSpan(processor.Start(), processor.Line().End);
    processor.NextChar();
    SkipOptionalSpace(processor);
    processor.PushNewBlock(quote);
    return BlockState::Continue;
  }
  BlockState TryContinue(BlockProcessor& processor, Zarodor::Syntax::Block& block) override {
    // This comes before the marker test because a '>' indented as far as code is not a quote
    // marker.
    if (processor.IsCodeIndent()) return BlockState::None;
    if (processor.CurrentChar() != '>') {
      // A blank line ends the quote and is used up with it; other text without a marker answers
      // None, which leaves it to the driver what becomes of the line.
      return processor.IsBlankLine() ? BlockState::BreakDiscard : BlockState::None;
    }
    processor.NextChar();
    SkipOptionalSpace(processor);
    block.UpdateSpanEnd(processor.Line().End);
    return BlockState::Continue;
  }

 private:
  static void SkipOptionalSpace(BlockProcessor& processor) {
    const char c = processor.CurrentChar();
    // One column is taken, not one character: a tab can span several columns and just the first
    // belongs to the marker. After a '>' at column 0, a tab reaches from column 1 to 4, so two
    // columns stay as indent for the content.
    if (c == ' ' || c == '\t') processor.NextColumn();
  }
};

// Indented code: four columns of indent, never interrupting a paragraph.
class TestCodeParser final : public BlockParser {
 public:
  bool CanInterrupt(BlockProcessor&, Zarodor::Syntax::Block& block) override {
    return !block.IsParagraphBlock();
  }
  BlockState TryOpen(BlockProcessor& processor) override {
    // A blank line may well be indented four columns, but code has to start with text.
    if (!processor.IsCodeIndent() || processor.IsBlankLine()) return BlockState::None;
    // The target is counted from where the indent begins, not from the first visible character, so
    // deeper indent stays in the code. With six spaces from column 0 the position goes to column 4
    // and two spaces remain as text.
    const int column = processor.ColumnBeforeIndent() + 4;
    processor.GoToColumn(column);
    auto* code = processor.New<Zarodor::Syntax::CodeBlock>(this);
    code->SetColumn(column);
    processor.PushNewBlock(code);
    return BlockState::Continue;
  }
  BlockState TryContinue(BlockProcessor& processor, Zarodor::Syntax::Block&) override {
    if (!processor.IsCodeIndent()) return BlockState::None;
    processor.GoToColumn(processor.ColumnBeforeIndent() + 4);
    return BlockState::Continue;
  }
};

// "- " items: the list answers Skip while its item is open; the item continues on lines
// indented to its content.
class TestListParser final : public BlockParser {
 public:
  TestListParser() { OpeningCharacters = {U'-'}; }

  BlockState TryOpen(BlockProcessor& processor) override {
    // The space after '-' is required, so a lone "-" or "-a" opens nothing.
    if (processor.IsCodeIndent() || processor.Line().PeekChar(1) != ' ') return BlockState::None;
    const int columnBefore = processor.ColumnBeforeIndent();
    processor.NextChar();
    processor.NextChar();
    auto* item = processor.New<Zarodor::Syntax::ListItemBlock>(this);
    // The width is measured from before the indent, so it covers indent, marker and space. For " -
    // a" the start is 0 and the content is at column 3, which gives 3; TryContinue later compares
    // the indent of further lines with it.
    item->ColumnWidth = processor.Column() - columnBefore;
    // Blocks are pushed from the inside out: the item first, then the list that is to hold it.
    // When the current container is already a list, no second one is made and the item joins it.
    processor.PushNewBlock(item);
    if (dynamic_cast<Zarodor::Syntax::ListBlock*>(processor.CurrentContainer()) == nullptr) {
      processor.PushNewBlock(processor.New<Zarodor::Syntax::ListBlock>(this));
    }
    return BlockState::Continue;
  }
  BlockState TryContinue(BlockProcessor& processor, Zarodor::Syntax::Block& block) override {
    // The same parser owns both the list and its items, so the block's type decides which rule
    // applies.
    if (dynamic_cast<Zarodor::Syntax::ListBlock*>(&block) != nullptr) {
      const auto next = static_cast<std::size_t>(processor.CurrentStackIndex() + 1);
      // The size test has to come first, since the list may be the last open block and there is
      // then no next entry to read.
      if (next < processor.OpenedBlocks().size() &&
          dynamic_cast<Zarodor::Syntax::ListItemBlock*>(processor.OpenedBlocks()[next].Block) !=
              nullptr) {
        // The list leaves the decision to its open item, which is asked about the same line in the
        // branch below.
        return BlockState::Skip;
      }
      // With no item open, the list lives on just for a line that starts with '-', from which
      // TryOpen can make the next item.
      return processor.CurrentChar() == '-' ? BlockState::Continue : BlockState::None;
    }
    auto& item = static_cast<Zarodor::Syntax::ListItemBlock&>(block);
    // Tested before the width, because a blank line keeps the item open however little it is
    // indented.
    if (processor.IsBlankLine()) return BlockState::Continue;
    // For "- a" the width is 2, so two spaces of indent continue the item and one does not. The
    // position is not moved here, unlike in the code and note parsers.
    return processor.Indent() >= item.ColumnWidth ? BlockState::Continue : BlockState::None;
  }
};

// "! " notes: a container whose content is indented four columns; a blank line inside keeps it
// open, a line indented less ends it. Whether it takes lazy lines is the test's choice.
class TestNoteParser final : public BlockParser {
 public:
  explicit TestNoteParser(bool allowsLazyLines) {
    OpeningCharacters = {U'!'};
    AllowsLazyLines = allowsLazyLines;
  }

  BlockState TryOpen(BlockProcessor& processor) override {
    if (processor.IsCodeIndent() || processor.Line().PeekChar(1) != ' ') return BlockState::None;
    processor.NextChar();
    processor.NextChar();
    // A note has no node type of its own and borrows QuoteBlock as its container.
    processor.PushNewBlock(processor.New<Zarodor::Syntax::QuoteBlock>(this));
    return BlockState::Continue;
  }
  BlockState TryContinue(BlockProcessor& processor, Zarodor::Syntax::Block&) override {
    // Must precede the indent test, which would otherwise end the note at an empty line.
    if (processor.IsBlankLine()) return BlockState::Continue;
    if (!processor.IsCodeIndent()) return BlockState::None;
    processor.GoToColumn(processor.ColumnBeforeIndent() + 4);
    return BlockState::Continue;
  }
};

// A parser whose behaviour a test supplies.
class LambdaParser final : public BlockParser {
 public:
  // The open function is required, as calling an empty std::function throws. The other two may be
  // left out: without resume the block does not continue past its first line, and without close
  // the answer is true.
  LambdaParser(std::vector<char32_t> openers, std::function<BlockState(BlockProcessor&)> open,
               std::function<BlockState(BlockProcessor&, Zarodor::Syntax::Block&)> resume = nullptr,
               std::function<bool(BlockProcessor&, Zarodor::Syntax::Block&)> close = nullptr)
      : open_(std::move(open)), continue_(std::move(resume)), close_(std::move(close)) {
    OpeningCharacters = std::move(openers);
  }
  BlockState TryOpen(BlockProcessor& processor) override { return open_(processor); }
  BlockState TryContinue(BlockProcessor& processor, Zarodor::Syntax::Block& block) override {
    return continue_ ? continue_(processor, block) : BlockState::None;
  }
  bool Close(BlockProcessor& processor, Zarodor::Syntax::Block& block) override {
    return close_ ? close_(processor, block) : true;
  }

 private:
  std::function<BlockState(BlockProcessor&)> open_;
  std::function<BlockState(BlockProcessor&, Zarodor::Syntax::Block&)> continue_;
  std::function<bool(BlockProcessor&, Zarodor::Syntax::Block&)> close_;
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
    // The slice still stands on the line feed, so the two offsets look back at the text before it:
    // "a  \n" gives a hard break, "a \n" a soft one. Both this and the position below must be read
    // before NextChar.
    lineBreak->IsHard = slice.PeekCharExtra(-1) == ' ' && slice.PeekCharExtra(-2) == ' ';
    lineBreak->NewLine = Zarodor::Helpers::NewLine::LineFeed;
    int line = 0;
    int column = 0;
    // Turns the offset within the slice into a source position and fills in line and column on the
    // way.
    lineBreak->Span.Start = processor.GetSourcePosition(slice.Start, line, column);
    lineBreak->Span.End = lineBreak->Span.Start;
    lineBreak->SetLine(line);
    lineBreak->SetColumn(column);
    slice.NextChar();
    processor.Emit(lineBreak);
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
    // Taken while the slice is still on '@'; after NextChar it would be the position of the
    // following character.
    marker->Span.Start = processor.GetSourcePosition(slice.Start, line, column);
    marker->Span.End = processor.GetSourcePosition(slice.Start);
    marker->SetLine(line);
    marker->SetColumn(column);
    slice.NextChar();
    processor.Emit(marker);
    return true;
  }
};

// '[' opens a container inline that stays open, so everything after it becomes its child.
class OpenBracketParser final : public InlineParser {
 public:
  OpenBracketParser() { OpeningCharacters = {U'['}; }
  bool Match(InlineProcessor& processor, StringSlice& slice) override {
    processor.Emit(processor.New<Zarodor::Syntax::Inlines::ContainerInline>());
    // The match is reported as a success, so the bracket has to be consumed here; it leaves no
    // text of its own.
    slice.NextChar();
    return true;
  }
};

// Runs an action for each character it opens at; the action decides the answer.
class ActionParser final : public InlineParser {
 public:
  using Action = std::function<bool(InlineProcessor&, StringSlice&)>;
  // The action must be callable, and when it answers true it is also the one that has to move the
  // slice, since nothing here does.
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
  // The log is kept by reference, so it must outlive the processor. Several processors can share
  // one log, which then shows the order of calls across them.
  RecordingPostProcessor(std::string name, bool result, std::vector<std::string>& log)
      : name_(std::move(name)), result_(result), log_(log) {
    // A control character is used as the opener so that the parser does not claim printable text;
    // Match declines it in any case.
    OpeningCharacters = {U'\x01'};
  }
  bool Match(InlineProcessor&, StringSlice&) override { return false; }
  bool PostProcess(InlineProcessor&, Zarodor::Syntax::Inlines::Inline* root,
                   Zarodor::Syntax::Inlines::Inline* lastChild, int index,
                   bool isFinalProcessing) override {
    // Builds one entry per call from the parts that apply. For a processor named "p", index 0 with
    // a root, no last child and final processing gives "p:0:root:end:final"; with a last child and
    // no final flag it is "p:0:root".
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
