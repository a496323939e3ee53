/*
 * Exercises the block phase of the parser: cursor columns, the steps that continue, open and close
 * blocks on a line, the errors raised when a parser breaks its contract, the lookup of parsers by
 * character and the reuse of pooled processors. Most line tests feed text to a BlockPhase, then
 * compare the tree that Children and Describe render, or the stack of open blocks. Lines leaves
 * blocks open so that a test can inspect the stack or feed more text, while Parse closes them.
 * Parsers built from lambdas stand in where a test needs a particular answer or a broken one.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/Markdown.h"
#include "engine/helpers/Exceptions.h"
#include "engine/helpers/LineReader.h"
#include "engine/parsers/BlockParserList.h"
#include "engine/parsers/BlockProcessor.h"
#include "engine/syntax/CodeBlock.h"
#include "engine/syntax/ListBlock.h"
#include "engine/syntax/ListItemBlock.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/ParagraphBlock.h"
#include "engine/syntax/QuoteBlock.h"
#include "tests/engine/parsers/TestParsers.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;
using namespace Zarodor::Parsers;

using Helpers::InvalidOperationException;
using Helpers::StringSlice;
using Syntax::Block;
using Syntax::CodeBlock;
using Syntax::ContainerBlock;
using Syntax::ListBlock;
using Syntax::ListItemBlock;
using Syntax::MarkdownDocument;
using Syntax::ParagraphBlock;
using Syntax::QuoteBlock;

// --- Harness -----------------------------------------------------------------------------------

class BlockPhase {
 public:
  explicit BlockPhase(Helpers::OrderedList<BlockParser> parsers)
      : parsers_(std::move(parsers)), processor_(&document_, &parsers_, nullptr, false) {
    // The document is the bottom entry of the stack, so every expected stack size counts it: "> a"
    // gives 3, for document, quote and paragraph. Only the document remains once the other blocks
    // are closed.
    processor_->Open(&document_);
  }

  static BlockPhase Default() {
    Helpers::OrderedList<BlockParser> parsers;
    parsers.Add(std::make_unique<TestQuoteParser>());
    parsers.Add(std::make_unique<TestListParser>());
    parsers.Add(std::make_unique<TestCodeParser>());
    parsers.Add(std::make_unique<TestParagraphParser>());
    // Returned as a temporary, so it is built directly in the caller's variable. The processor
    // holds pointers to document_ and parsers_ inside this object, and moving a finished
    // BlockPhase would leave them pointing at the old one.
    return BlockPhase(std::move(parsers));
  }

  // Feeds the lines of `text` without closing what is still open.
  void Lines(std::string text) {
    // Line slices point into the source text, so each text is kept on the heap for the life of the
    // phase. A later call may grow texts_, but that moves only the unique_ptrs and leaves the
    // characters where they are. Going through c_str() ends the view at the first zero byte.
    std::string_view source =
        texts_.emplace_back(std::make_unique<std::string>(std::move(text)))->c_str();
    Helpers::LineReader reader(source);
    // The end of the text is a line with a null data pointer, not an empty one: blank lines must
    // still reach ProcessLine, because they close paragraphs and quotes.
    for (StringSlice line = reader.ReadLine(); line.Text.data() != nullptr;
         line = reader.ReadLine()) {
      processor_.ProcessLine(line);
    }
  }
  // Feeds the text and closes everything but the document.
  void Parse(std::string text) {
    Lines(std::move(text));
    processor_.CloseAll(true);
  }

  MarkdownDocument& Document() { return document_; }
  BlockProcessor& Processor() { return *processor_; }
  BlockLineDriver& Driver() { return processor_; }
  BlockParserList& Parsers() { return parsers_; }

 private:
  // Members are initialised in declaration order. The driver's constructor takes the addresses of
  // the document and the parser list, so both must stay above it.
  MarkdownDocument document_;
  BlockParserList parsers_;
  BlockLineDriver processor_;
  std::vector<std::unique_ptr<std::string>> texts_;
};

// The tree as text: "quote(paragraph[a|b])".
std::string Describe(const Block& block);

// Joins the children with commas and leaves out the container's own name. Tests call it on the
// document, since Describe has no name for a document and would answer just "block".
std::string Children(const ContainerBlock& container) {
  std::string text;
  for (Block* child : container) {
    if (!text.empty()) text += ",";
    text += Describe(*child);
  }
  return text;
}

std::string Describe(const Block& block) {
  if (auto* quote = dynamic_cast<const QuoteBlock*>(&block))
    return "quote(" + Children(*quote) + ")";
  if (auto* list = dynamic_cast<const ListBlock*>(&block)) return "list(" + Children(*list) + ")";
  if (auto* item = dynamic_cast<const ListItemBlock*>(&block))
    return "item(" + Children(*item) + ")";
  std::string name = dynamic_cast<const ParagraphBlock*>(&block) ? "paragraph"
                     : dynamic_cast<const CodeBlock*>(&block)    ? "code"
                                                                 : "block";
  // A container of a type not named above is reduced to "block" and its children are not shown. A
  // leaf lists its lines between brackets, separated by '|', so one without lines reads
  // "paragraph[]".
  if (!block.IsLeafBlock()) return name;
  const auto& leaf = static_cast<const Syntax::LeafBlock&>(block);
  std::string lines;
  for (const auto& line : leaf.Lines) {
    if (!lines.empty()) lines += "|";
    lines += line.ToString();
  }
  return name + "[" + lines + "]";
}

// Runs the action and returns the text of the InvalidOperationException it throws. With no
// exception it records a failure and returns an empty string, so the caller's comparison fails as
// well; exceptions of other types pass through to the test framework.
template <class F>
std::string InvalidOperationMessage(F&& action) {
  try {
    action();
  } catch (const InvalidOperationException& error) {
    return error.what();
  }
  ADD_FAILURE() << "no InvalidOperationException";
  return {};
}

// --- Cursor and columns ------------------------------------------------------------------------

class CursorTest : public ::testing::Test {
 protected:
  CursorTest() : phase(BlockPhase::Default()) {}

  BlockProcessor& Start(const std::string& text) {
    // The slice given to BeginLine refers to these characters, so the text is copied into the
    // fixture first. Each call replaces the previous line but returns the same processor, which is
    // why tests keep using the reference from their first call.
    text_ = text;
    phase.Driver().BeginLine(StringSlice(text_), 0, 0, 0);
    return phase.Processor();
  }

  BlockPhase phase;
  std::string text_;
};

TEST_F(CursorTest, ParseIndentOverTabsAndSpaces) {
  // A tab runs to the next multiple of four, here from column 0 to 4. Indent is Column minus
  // ColumnBeforeIndent, 4 - 0 = 4, which is just enough for indented code.
  BlockProcessor& processor = Start("\tx");
  processor.ParseIndent();
  EXPECT_EQ(processor.Column(), 4);
  EXPECT_EQ(processor.ColumnBeforeIndent(), 0);
  EXPECT_EQ(processor.Indent(), 4);
  EXPECT_TRUE(processor.IsCodeIndent());
  EXPECT_EQ(processor.CurrentChar(), 'x');

  Start(" \tx").ParseIndent();
  EXPECT_EQ(processor.Column(), 4);  // the space gives 1, the tab jumps to 4
  EXPECT_EQ(processor.Start(), 2);

  Start("x").ParseIndent();  // nothing skipped: the indent start is kept
  EXPECT_EQ(processor.Indent(), 0);
  EXPECT_EQ(processor.StartBeforeIndent(), 0);

  Start("   ").ParseIndent();
  EXPECT_TRUE(processor.IsBlankLine());
  EXPECT_EQ(processor.CurrentChar(), '\0');
}

TEST_F(CursorTest, GoToColumnSplitsATab) {
  BlockProcessor& processor = Start(" \tx");
  // The space covers column 0 and the tab columns 1 to 3, so column 2 lies inside the tab. The
  // cursor stays on the tab character and only the column records how much of it is used; NextChar
  // then takes the rest, up to 4.
  processor.GoToColumn(2);
  EXPECT_EQ(processor.Column(), 2);
  EXPECT_EQ(processor.CurrentChar(), '\t');  // the rest of the tab is still there
  processor.NextChar();
  EXPECT_EQ(processor.Column(), 4);
  EXPECT_EQ(processor.CurrentChar(), 'x');

  // Left of the indent start: walk again from the line origin.
  Start("ab  c");
  processor.GoToColumn(3);
  EXPECT_EQ(processor.Start(), 3);
  EXPECT_EQ(processor.ColumnBeforeIndent(), 2);  // after the last non-space character
  processor.GoToColumn(1);
  EXPECT_EQ(processor.Start(), 1);
  EXPECT_EQ(processor.Column(), 1);

  // Columns count code points, and the cursor never stops inside one.
  Start("\xC3\xA9\xC3\xA9x");
  processor.GoToColumn(1);
  EXPECT_EQ(processor.Start(), 2);
  EXPECT_EQ(processor.Column(), 1);
  // NextChar moves one byte at a time. The second two-byte character therefore needs both calls,
  // from offset 2 to 4, but adds a single column.
  processor.NextChar();
  processor.NextChar();
  EXPECT_EQ(processor.Column(), 2);
  EXPECT_EQ(processor.CurrentChar(), 'x');
}

TEST_F(CursorTest, NextColumnUsesUpATabColumnByColumn) {
  // A tab met at column 1 spans columns 1 to 3: three calls use it up.
  BlockProcessor& processor = Start("x\ty");
  processor.NextChar();
  std::vector<std::pair<int, char>> steps;
  for (int i = 0; i < 4; ++i) {
    processor.NextColumn();
    steps.emplace_back(processor.Column(), processor.CurrentChar());
  }
  // The tab stays the current character at columns 2 and 3 and is left at 4. The fourth call then
  // steps over 'y' to the end of the line, where the current character is '\0'.
  EXPECT_EQ(steps, (std::vector<std::pair<int, char>>{{2, '\t'}, {3, '\t'}, {4, 'y'}, {5, '\0'}}));

  // A tab met at a tab stop still spans four columns: the first call keeps the cursor on it.
  Start("abcd\ty");
  for (int i = 0; i < 4; ++i) processor.NextChar();
  processor.NextColumn();
  EXPECT_EQ(processor.Column(), 5);
  EXPECT_EQ(processor.CurrentChar(), '\t');
  // One column of the tab is already used, so ParseIndent takes the remaining three, from 5 to the
  // tab stop at 8.
  processor.ParseIndent();
  EXPECT_EQ(processor.Column(), 8);
  EXPECT_EQ(processor.CurrentChar(), 'y');
}

TEST_F(CursorTest, UnwindAllIndentsAndUseTrivia) {
  BlockProcessor& processor = Start("> \t x");
  processor.NextChar();
  processor.ParseIndent();
  // '>' ends at column 1, the space at 2, the tab jumps to 4 and the last space gives 5. Unwinding
  // goes back to just after '>', the last character that is not white space.
  EXPECT_EQ(processor.Column(), 5);
  processor.UnwindAllIndents();
  EXPECT_EQ(processor.Start(), 1);
  EXPECT_EQ(processor.Column(), 1);
  EXPECT_EQ(processor.ColumnBeforeIndent(), 1);
  EXPECT_EQ(processor.StartBeforeIndent(), 1);

  // The argument is the last offset to include: the slice runs from the trivia start at 0 through
  // 0, and the trivia start moves on to 1 so that the same text is not handed out twice.
  EXPECT_EQ(processor.UseTrivia(0).ToString(), ">");
  EXPECT_EQ(processor.TriviaStart(), 1);
  phase.Driver().BeginLine(StringSlice(), 0, 0, 0);
  EXPECT_THROW(processor.UseTrivia(0), Helpers::ArgumentNullException);
}

TEST_F(CursorTest, AChildLineStartsItsIndentAtItsColumn) {
  // A cell's text at column 6 that starts without white space has no indent.
  BlockProcessor& processor = Start("| ab |cd");
  // The slice covers offsets 6 to 7, both included, and starts at column 6. The indent has to be
  // measured from there, 6 - 6 = 0; measured from the line origin at 0 it would come out as 6 and
  // read as code.
  phase.Driver().BeginLine(StringSlice(text_, 6, 7), 6, 0, 0);
  processor.ParseIndent();
  EXPECT_EQ(processor.Indent(), 0);
  EXPECT_EQ(phase.Driver().LineOrigin(), 0);
  phase.Driver().BeginLine(StringSlice(text_, 1, 4), 1, 0, 0);
  processor.ParseIndent();
  EXPECT_EQ(processor.Indent(), 1);
  EXPECT_EQ(processor.Column(), 2);
}

// --- Line algorithm ----------------------------------------------------------------------------

TEST(BlockLineTest, TabAfterAQuoteMarkerAtATabStop) {
  // The tab after '>' starts at column 4 and runs to 8: the marker's optional space takes one
  // column, the other three and the next tab indent the content by 7 columns, a code block
  // keeping three of them.
  auto phase = BlockPhase::Default();
  phase.Parse("   >\t\tfoo");
  EXPECT_EQ(Children(phase.Document()), "quote(code[   foo])");

  auto other = BlockPhase::Default();
  // Here '>' ends at column 1 and the first tab runs only to 4. The optional space takes column 1,
  // the text starts at 8, so the indent is 8 - 2 = 6, and a code block keeps 6 - 4 = 2 spaces.
  other.Parse(">\t\tfoo");
  EXPECT_EQ(Children(other.Document()), "quote(code[  foo])");
}

TEST(BlockLineTest, LazyContinuationKeepsTheQuoteOpen) {
  auto phase = BlockPhase::Default();
  phase.Lines("> a\nb");
  EXPECT_EQ(Children(phase.Document()), "quote(paragraph[a|b])");
  // Both are still open: a further quoted line joins the same paragraph.
  EXPECT_EQ(phase.Processor().OpenedBlocks().size(), 3u);
  phase.Parse("> c");
  EXPECT_EQ(Children(phase.Document()), "quote(paragraph[a|b|c])");
}

TEST(BlockLineTest, DeepLazyLinesKeepEveryLevelOpen) {
  const std::string quotes(40, '>');
  auto phase = BlockPhase::Default();
  phase.Lines(quotes + " a\nb\nc");
  // The document, 40 quotes and one paragraph make 42. The lines "b" and "c" carry no marker, yet
  // they must leave each of these entries open.
  ASSERT_EQ(phase.Processor().OpenedBlocks().size(), 42u);
  for (const auto& open : phase.Processor().OpenedBlocks()) EXPECT_TRUE(open.Block->IsOpen);
  // A line matching every level joins the same paragraph; a blank line then closes them all.
  phase.Lines(quotes + " d\n\n");
  EXPECT_EQ(phase.Processor().OpenedBlocks().size(), 1u);
  const Block* innermost = &phase.Document();
  for (int level = 0; level < 40; ++level) {
    innermost = static_cast<const ContainerBlock*>(innermost)->LastChild();
    ASSERT_NE(dynamic_cast<const QuoteBlock*>(innermost), nullptr);
    EXPECT_FALSE(innermost->IsOpen);
  }
  EXPECT_EQ(Children(*static_cast<const ContainerBlock*>(innermost)), "paragraph[a|b|c|d]");
}

TEST(BlockLineTest, LinesMatchingFewerLevelsAfterLazyLines) {
  // "> c" matches the outer quote only and continues the paragraph lazily; "> - x" then closes the
  // two inner quotes, which that line did not reach either.
  EXPECT_EQ(Markdown::ToHtml(">>> a\nb\n> c\n> - x\n"),
            "<blockquote>\n<blockquote>\n<blockquote>\n<p>a\nb\nc</p>\n</blockquote>\n"
            "</blockquote>\n<ul>\n<li>x</li>\n</ul>\n</blockquote>\n");
  // The innermost item starts at column 4 and its content at 6, so "d" after the blank line
  // becomes its second paragraph. That makes only the innermost list loose: "c" and "d" get <p>
  // tags, while "a" and "b" stay bare.
  EXPECT_EQ(Markdown::ToHtml("- a\n  - b\n    - c\nlazy\n\n      d\n"),
            "<ul>\n<li>a\n<ul>\n<li>b\n<ul>\n<li><p>c\nlazy</p>\n<p>d</p>\n</li>\n</ul>\n"
            "</li>\n</ul>\n</li>\n</ul>\n");
}

// Indentation made of `columns` columns from column 0, tabs and spaces mixed at random.
std::string MixedIndent(int columns, std::mt19937& random) {
  std::string indent;
  for (int column = 0; column < columns;) {
    const int tabWidth = 4 - column % 4;
    // A tab is a candidate only when it does not overshoot the target. For 6 columns it may cover
    // 0 to 4, but from column 4 the next tab stop is 8, so the last two columns must be spaces.
    if (column + tabWidth <= columns && random() % 2 == 0) {
      indent += '\t';
      column += tabWidth;
    } else {
      indent += ' ';
      ++column;
    }
  }
  return indent;
}

TEST(BlockLineTest, DeepIndentWithTabsReadsLikeSpaces) {
  // Long indentation runs are measured once per line and reused by every level: whatever mix of
  // tabs and spaces makes the columns, a deeply nested list must come out as with spaces only.
  std::mt19937 random(7);
  // An item's content starts two columns after its marker, so the next level is indented by 0, 1
  // or 2 columns beyond it. All three are below the four that would turn the line into code, and
  // the list keeps nesting.
  for (const int step : {2, 3, 4}) {
    std::string tabbed;
    std::string spaced;
    for (int level = 0; level < 60; ++level) {
      const int columns = level * step;
      const std::string line = "- item " + std::to_string(level) + "\n";
      tabbed += MixedIndent(columns, random) + line;
      spaced += std::string(static_cast<std::size_t>(columns), ' ') + line;
      if (level % 7 == 3) {
        // A continuation line of the item's paragraph, indented to its content.
        tabbed += MixedIndent(columns + 2, random) + "more\n";
        spaced += std::string(static_cast<std::size_t>(columns + 2), ' ') + "more\n";
      }
    }
    SCOPED_TRACE("step " + std::to_string(step));
    EXPECT_EQ(Markdown::ToHtml(tabbed), Markdown::ToHtml(spaced));
  }
}

TEST(BlockLineTest, BlankLineEndsTheQuote) {
  auto phase = BlockPhase::Default();
  phase.Lines("> a\n\nb");
  EXPECT_EQ(Children(phase.Document()), "quote(paragraph[a]),paragraph[b]");
  auto* quote = phase.Document()[0];
  // The blank line closes the paragraph along with the quote, so "b" finds no open paragraph to
  // continue lazily and starts one of its own in the document.
  EXPECT_FALSE(quote->IsOpen);
  EXPECT_FALSE(static_cast<QuoteBlock*>(quote)->LastChild()->IsOpen);
}

TEST(BlockLineTest, ListItemParagraphContinuesOnAnIndentedLine) {
  auto phase = BlockPhase::Default();
  phase.Lines("- a\n  b");
  EXPECT_EQ(Children(phase.Document()), "list(item(paragraph[a|b]))");
  // The document, list, item and paragraph make 4. The second line is indented by two columns,
  // which is where the item's content starts, so it belongs to the item without being a lazy line.
  EXPECT_EQ(phase.Processor().OpenedBlocks().size(), 4u);  // nothing was closed
  for (const auto& open : phase.Processor().OpenedBlocks()) EXPECT_TRUE(open.Block->IsOpen);
}

TEST(BlockLineTest, IndentedLineAfterAParagraphIsParagraphText) {
  auto phase = BlockPhase::Default();
  phase.Parse("a\n    b\n\n    c");
  EXPECT_EQ(Children(phase.Document()), "paragraph[a|b],code[c]");
  EXPECT_EQ(phase.Document().LastChild()->Line(), 3);
}

// The default parsers with a note parser first.
BlockPhase NotePhase(bool allowsLazyLines) {
  Helpers::OrderedList<BlockParser> parsers;
  parsers.Add(std::make_unique<TestNoteParser>(allowsLazyLines));
  parsers.Add(std::make_unique<TestQuoteParser>());
  parsers.Add(std::make_unique<TestListParser>());
  parsers.Add(std::make_unique<TestCodeParser>());
  parsers.Add(std::make_unique<TestParagraphParser>());
  return BlockPhase(std::move(parsers));
}

TEST(BlockLineTest, AContainerThatRefusesLazyLinesEndsAtALineItDeclines) {
  // The note shows up as "quote" in the expected trees because Describe goes by the type of the
  // block, and the note parser builds a QuoteBlock.
  struct Case {
    const char* Markdown;
    const char* Lazy;     // the note takes lazy lines
    const char* Refused;  // it does not
  };
  const Case cases[] = {
      {"! a\nb", "quote(paragraph[a|b])", "quote(paragraph[a]),paragraph[b]"},
      {"! a\n    b\nc\n    d", "quote(paragraph[a|b|c|d])", "quote(paragraph[a|b]),paragraph[c|d]"},
      {"! - a\nb", "quote(list(item(paragraph[a|b])))",
       "quote(list(item(paragraph[a]))),paragraph[b]"},
      {"! > a\nb", "quote(quote(paragraph[a|b]))", "quote(quote(paragraph[a])),paragraph[b]"},
      // What the note takes stays in it either way.
      {"! a\n\n    b\n- c", "quote(paragraph[a],paragraph[b]),list(item(paragraph[c]))",
       "quote(paragraph[a],paragraph[b]),list(item(paragraph[c]))"},
  };
  // The second row shows both effects of a refusal: the indented "b" is still taken by the note,
  // "c" is declined and opens a paragraph outside it, and "    d" then joins that new paragraph
  // because code cannot interrupt it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Markdown);
    auto lazy = NotePhase(/*allowsLazyLines=*/true);
    lazy.Parse(c.Markdown);
    EXPECT_EQ(Children(lazy.Document()), c.Lazy);
    auto refused = NotePhase(/*allowsLazyLines=*/false);
    refused.Lines(c.Markdown);
    // The note closed on the line it declined, before the end of the text.
    EXPECT_FALSE(refused.Processor().IsOpen(refused.Document()[0]));
    // An empty text adds no content; the call is there to force the remaining blocks closed before
    // the final tree is compared.
    refused.Parse("");
    EXPECT_EQ(Children(refused.Document()), c.Refused);
  }
}

TEST(BlockLineTest, BlocksAreClosedTopmostFirst) {
  std::vector<std::string> closed;
  Helpers::OrderedList<BlockParser> parsers;
  // Add returns a plain pointer to a parser that the list owns. Moving the list into the phase
  // moves the ownership but not the parser itself, so handlers subscribed here remain attached.
  auto* quotes = parsers.Add(std::make_unique<TestQuoteParser>());
  auto* paragraphs = parsers.Add(std::make_unique<TestParagraphParser>());
  quotes->Closed.Subscribe([&closed](BlockProcessor&, Block&) { closed.push_back("quote"); });
  paragraphs->Closed.Subscribe(
      [&closed](BlockProcessor&, Block&) { closed.push_back("paragraph"); });
  BlockPhase phase(std::move(parsers));
  phase.Lines("> > a");
  EXPECT_TRUE(closed.empty());
  phase.Lines("\n");
  EXPECT_EQ(closed, (std::vector<std::string>{"paragraph", "quote", "quote"}));
  EXPECT_EQ(phase.Processor().OpenedBlocks().size(), 1u);
  EXPECT_EQ(phase.Processor().CurrentContainer(), &phase.Document());
}

TEST(BlockLineTest, CloseInTheMiddleOfTheStackClosesTheBlocksAboveFirst) {
  std::vector<std::string> closed;
  Helpers::OrderedList<BlockParser> parsers;
  auto* quotes = parsers.Add(std::make_unique<TestQuoteParser>());
  parsers.Add(std::make_unique<TestParagraphParser>());
  quotes->Closed.Subscribe([&closed](BlockProcessor&, Block& block) {
    closed.push_back("quote@" + std::to_string(block.Column()));
  });
  BlockPhase phase(std::move(parsers));
  phase.Lines("> > > a");
  BlockProcessor& processor = phase.Processor();
  // From the bottom: the document, the quotes at columns 0, 2 and 4, and the paragraph. Closing
  // index 2 first closes the paragraph, which has no handler here, then the quotes at 4 and 2, and
  // leaves the document and the outer quote.
  ASSERT_EQ(processor.OpenedBlocks().size(), 5u);
  Block* middle = processor.OpenedBlocks()[2].Block;
  processor.Close(middle);
  EXPECT_EQ(closed, (std::vector<std::string>{"quote@4", "quote@2"}));
  EXPECT_EQ(processor.OpenedBlocks().size(), 2u);
  EXPECT_FALSE(middle->IsOpen);
  EXPECT_FALSE(processor.IsOpen(middle));
  processor.Close(middle);  // no longer on the stack: nothing
  EXPECT_EQ(processor.OpenedBlocks().size(), 2u);
}

TEST(BlockLineTest, ABlockWhoseParserDeclinesToCloseIsDropped) {
  int events = 0;
  Helpers::OrderedList<BlockParser> parsers;
  auto* dropper = parsers.Add(std::make_unique<LambdaParser>(
      std::vector<char32_t>{U'!'}, [](BlockProcessor&) { return BlockState::None; }, nullptr,
      [](BlockProcessor&, Block&) { return false; }));
  dropper->Closed.Subscribe([&events](BlockProcessor&, Block&) { ++events; });
  BlockPhase phase(std::move(parsers));

  // The block is built by hand and bound to the dropper, since closing consults the block's own
  // parser. It gets a line so that the test can see the lines being released as well.
  auto* block = phase.Document().New<ParagraphBlock>(dropper);
  const std::string text = "line";
  block->AppendLine(phase.Document(), StringSlice(text), 0, 0, 0, false);
  phase.Document().Add(block);
  phase.Processor().Open(block);
  phase.Processor().Close(block);
  // A close callback that answers false takes the block out of its parent and raises no Closed
  // event, so subscribers do not hear of a block that is no longer in the tree.
  EXPECT_EQ(phase.Document().Count(), 0);
  EXPECT_EQ(block->Parent(), nullptr);
  EXPECT_EQ(block->Lines.Count(), -1);  // the lines went back to the pool
  EXPECT_EQ(events, 0);
}

TEST(BlockLineTest, DiscardRemovesWithoutClosing) {
  int closes = 0;
  Helpers::OrderedList<BlockParser> parsers;
  auto* parser = parsers.Add(std::make_unique<LambdaParser>(
      std::vector<char32_t>{}, [](BlockProcessor&) { return BlockState::None; }, nullptr,
      [&closes](BlockProcessor&, Block&) {
        ++closes;
        return true;
      }));
  BlockPhase phase(std::move(parsers));
  auto* block = phase.Document().New<ParagraphBlock>(parser);
  phase.Document().Add(block);
  phase.Processor().Open(block);
  phase.Processor().Discard(block);
  phase.Processor().Discard(&phase.Document());  // the document is never discarded
  // Discard takes the block off the stack and out of the document without asking its parser,
  // unlike Close. The second call has no effect, which leaves the document as the single entry.
  EXPECT_EQ(closes, 0);
  EXPECT_EQ(phase.Document().Count(), 0);
  EXPECT_EQ(phase.Processor().OpenedBlocks().size(), 1u);
}

TEST(BlockLineTest, AReplacementTakesTheBlocksPlaceAndClosesWithIt) {
  int closes = 0;
  // Declared ahead of the lambda, which captures it by reference: Add returns the parser's address
  // only after the lambda has been built, and the lambda reads it later, when a block closes.
  BlockParser* self = nullptr;
  Helpers::OrderedList<BlockParser> parsers;
  self = parsers.Add(std::make_unique<LambdaParser>(
      std::vector<char32_t>{}, [](BlockProcessor&) { return BlockState::None; }, nullptr,
      [&closes, &self](BlockProcessor& processor, Block& block) {
        // The first close gives the block's place to a paragraph, as an undone table does.
        if (++closes == 1) processor.Replace(&block, processor.New<ParagraphBlock>(self));
        return true;
      }));
  BlockPhase phase(std::move(parsers));
  auto* before = phase.Document().New<ParagraphBlock>();
  phase.Document().Add(before);
  auto* block = phase.Document().New<ParagraphBlock>(self);
  phase.Document().Add(block);
  phase.Processor().Open(block);
  phase.Processor().Close(block);
  // The replacement carries the same parser, so the same callback closes it as the second call.
  // The counter limits replacing to the first call; without it each replacement would bring on
  // another.
  EXPECT_EQ(closes, 2);
  // The new paragraph sits at index 1, where the old block was, and its sibling at 0 is untouched.
  // The old block has lost its parent.
  ASSERT_EQ(phase.Document().Count(), 2);
  EXPECT_EQ(phase.Document()[0], before);
  EXPECT_NE(phase.Document()[1], block);
  EXPECT_EQ(block->Parent(), nullptr);
  EXPECT_EQ(phase.Processor().OpenedBlocks().size(), 1u);
}

TEST(BlockLineTest, ReplaceChecksItsArguments) {
  auto phase = BlockPhase::Default();
  auto* block = phase.Document().New<ParagraphBlock>();
  EXPECT_THROW(phase.Processor().Replace(nullptr, block), Helpers::ArgumentNullException);
  EXPECT_THROW(phase.Processor().Replace(block, nullptr), Helpers::ArgumentNullException);
}

TEST(BlockLineTest, OpenChecksItsArgument) {
  auto phase = BlockPhase::Default();
  BlockProcessor& processor = phase.Processor();
  EXPECT_THROW(processor.Open(nullptr), Helpers::ArgumentNullException);
  auto* closed = phase.Document().New<ParagraphBlock>();
  // Open refuses a block that is already marked closed, so the flag is cleared by hand to reach
  // that check.
  closed->IsOpen = false;
  try {
    processor.Open(closed);
    ADD_FAILURE();
  } catch (const Helpers::ArgumentException& error) {
    EXPECT_STREQ(error.what(), "The block must be opened (Parameter 'block')");
  }
}

// --- Contract errors ---------------------------------------------------------------------------

TEST(BlockContractTest, InfiniteLoopGuard) {
  Helpers::OrderedList<BlockParser> parsers;
  // Claims the line without moving the cursor or pushing anything.
  parsers.Add(std::make_unique<LambdaParser>(std::vector<char32_t>{U'x'},
                                             [](BlockProcessor&) { return BlockState::Continue; }));
  BlockPhase phase(std::move(parsers));
  // The line number in the message counts from zero: "x y" is the second line, hence [1]. The
  // first line starts with 'a', which is not an opening character of this parser, and passes
  // without error.
  EXPECT_EQ(InvalidOperationMessage([&] { phase.Lines("a\nx y"); }),
            "The parser is in an invalid infinite loop while trying to parse blocks at line [1] "
            "with line [x y]");
}

TEST(BlockContractTest, TwoLeavesForOneLine) {
  Helpers::OrderedList<BlockParser> parsers;
  parsers.Add(
      std::make_unique<LambdaParser>(std::vector<char32_t>{U'x'}, [](BlockProcessor& processor) {
        // The lambda has no handle on the parser that runs it, so it looks the parser up as the
        // first in the list. Both paragraphs thus have a valid parser, and the error can only come
        // from pushing two leaves.
        BlockParser* self = (*processor.Parsers())[0];
        processor.PushNewBlock(processor.New<ParagraphBlock>(self));
        processor.PushNewBlock(processor.New<ParagraphBlock>(self));
        return BlockState::Continue;
      }));
  BlockPhase phase(std::move(parsers));
  EXPECT_EQ(InvalidOperationMessage([&] { phase.Lines("x"); }),
            "The NewBlocks is not empty. This is happening if a LeafBlock is not the last to be "
            "pushed");
}

TEST(BlockContractTest, NewBlockWithoutParser) {
  Helpers::OrderedList<BlockParser> parsers;
  parsers.Add(
      std::make_unique<LambdaParser>(std::vector<char32_t>{U'x'}, [](BlockProcessor& processor) {
        // New accepts a null parser; the error surfaces while the line that pushed the block is
        // processed. The message names the block's type, which helps to find the parser at fault.
        processor.PushNewBlock(processor.New<ParagraphBlock>(nullptr));
        return BlockState::Continue;
      }));
  BlockPhase phase(std::move(parsers));
  EXPECT_EQ(InvalidOperationMessage([&] { phase.Lines("x"); }),
            "The new block [ParagraphBlock] must have a valid Parser property");
}

TEST(BlockContractTest, APendingParserBelowTheTopCannotAddBlocks) {
  Helpers::OrderedList<BlockParser> parsers;
  parsers.Add(std::make_unique<LambdaParser>(
      std::vector<char32_t>{U'['},
      [](BlockProcessor& processor) {
        processor.NextChar();
        processor.PushNewBlock(processor.New<QuoteBlock>((*processor.Parsers())[0]));
        return BlockState::Continue;
      },
      [](BlockProcessor& processor, Block&) {
        processor.PushNewBlock(processor.New<QuoteBlock>((*processor.Parsers())[0]));
        return BlockState::Continue;
      }));
  BlockPhase phase(std::move(parsers));
  phase.Lines("[[");
  // The opener runs once per '[' and each run moves the cursor and pushes a quote: document plus
  // two quotes make 3. On the next line the outer quote is asked to continue first, and it pushes
  // a block while the inner one is still above it, which is refused.
  ASSERT_EQ(phase.Processor().OpenedBlocks().size(), 3u);
  EXPECT_EQ(InvalidOperationMessage([&] { phase.Lines("x"); }),
            "A pending parser cannot add a new block when it is not the last pending block");
}

// --- Parser lists ------------------------------------------------------------------------------

TEST(BlockParserListTest, ParsersByCharacterKeepTheListOrder) {
  std::vector<std::string> initialised;
  auto make = [&initialised](std::string name, std::vector<char32_t> openers) {
    auto parser = std::make_unique<LambdaParser>(std::move(openers),
                                                 [](BlockProcessor&) { return BlockState::None; });
    initialised.push_back(name);  // constructed in list order
    return parser;
  };
  Helpers::OrderedList<BlockParser> list;
  auto* first = list.Add(make("first", {U'*', U'-'}));
  auto* global = list.Add(make("global", {}));
  auto* second = list.Add(make("second", {U'*'}));
  auto* bullet = list.Add(make("bullet", {U'\u2022'}));
  BlockParserList parsers(std::move(list));

  // Index is the position in the list as a whole, counting parsers with and without opening
  // characters alike. That is why "second" has 2, although it is only the second entry under '*'.
  EXPECT_EQ(first->Index, 0);
  EXPECT_EQ(global->Index, 1);
  EXPECT_EQ(second->Index, 2);
  const auto star = parsers.ParsersByChar()[U'*'];
  ASSERT_EQ(star.size(), 2u);
  EXPECT_EQ(star[0], first);
  EXPECT_EQ(star[1], second);
  EXPECT_EQ(parsers.ParsersByChar()[U'-'].size(), 1u);
  // A parser without opening characters is not filed under any character: '#' finds nothing, and
  // "global" is reachable through GlobalParsers alone. The bullet U+2022 shows that the lookup
  // also covers characters beyond ASCII.
  EXPECT_TRUE(parsers.ParsersByChar()[U'#'].empty());
  ASSERT_EQ(parsers.ParsersByChar()[U'\u2022'].size(), 1u);
  EXPECT_EQ(parsers.ParsersByChar()[U'\u2022'][0], bullet);
  ASSERT_EQ(parsers.GlobalParsers().size(), 1u);
  EXPECT_EQ(parsers.GlobalParsers()[0], global);
  EXPECT_TRUE(first->HasOpeningCharacter(U'-'));
  EXPECT_FALSE(global->HasOpeningCharacter(U'-'));
}

TEST(BlockParserListTest, NullParserIsRefused) {
  Helpers::OrderedList<BlockParser> list;
  // The list itself takes the null pointer without complaint; the refusal comes when a
  // BlockParserList is built from it.
  list.Add(std::unique_ptr<BlockParser>());
  EXPECT_EQ(InvalidOperationMessage([&] { BlockParserList parsers(std::move(list)); }),
            "Unexpected null parser found");
}

TEST(BlockParserListTest, ExactParagraphParserOnly) {
  class DerivedParagraphParser final : public BlockParser {
   public:
    // The registered type names another class than the object's own. IsParagraphParser wants the
    // exact type, so this parser does not count as a paragraph parser.
    DerivedParagraphParser() { SetParagraphParserType(typeid(TestParagraphParser)); }
    BlockState TryOpen(BlockProcessor&) override { return BlockState::None; }
  };
  TestParagraphParser paragraph;
  DerivedParagraphParser derived;
  TestQuoteParser quote;
  EXPECT_TRUE(paragraph.IsParagraphParser());
  EXPECT_FALSE(derived.IsParagraphParser());
  EXPECT_FALSE(quote.IsParagraphParser());
}

// --- The face a parser sees -------------------------------------------------------------------

// Whether `P` offers a step of the line algorithm to code outside it.
template <class P>
concept RunsLineSteps = requires(P& p, const StringSlice& line) {
  // The alternatives are joined with ||, so one callable step is enough to satisfy the concept.
  // Its negation for BlockProcessor therefore proves that none of the listed calls compiles from
  // outside, whether the member is missing or inaccessible.
  p.ProcessLine(line);
}
|| requires(P& p, const StringSlice& line) { p.BeginLine(line, 0, 0, 0); }
|| requires(P& p) { p.TryContinueBlocks(); }
|| requires(P& p) { p.TryOpenBlocks(); }
|| requires(P& p) { p.CloseAll(false); }
|| requires(P& p) { p.OpenAll(); }
|| requires(P& p) { p.UpdateLastBlockAndContainer(-1); }
|| requires(P& p) { p.ProcessNewBlocks(BlockState::Continue, false); }
|| requires(P& p, const StringSlice& line) { p.ResetLine(line, 0); }
|| requires(P& p) { p.Reset(); };

TEST(BlockProcessorFaceTest, OnlyADriverRunsTheLineSteps) {
  // A parser is handed the processor, never its driver: the compiler keeps it out of the line
  // algorithm.
  static_assert(!RunsLineSteps<BlockProcessor>);
  // The positive case guards the negative one: if the listed calls no longer matched the driver at
  // all, the concept would be false for both types and the first assertion would prove nothing.
  static_assert(RunsLineSteps<BlockLineDriver>);
}

// --- Pooling -----------------------------------------------------------------------------------

TEST(BlockProcessorPoolTest, ReleasedProcessorsComeBackReset) {
  MarkdownDocument document;
  Helpers::OrderedList<BlockParser> list;
  list.Add(std::make_unique<TestParagraphParser>());
  BlockParserList parsers(std::move(list));

  BlockProcessor* used = nullptr;
  {
    BlockLineDriver processor(&document, &parsers, nullptr, true);
    used = &*processor;
    processor->Open(&document);
    const std::string text = "  a";
    processor.ProcessLine(StringSlice(text));
    // Leaves as much state behind as possible: a pending new block, a paragraph opened by the
    // line, a moved cursor and trivia tracking switched on. The checks below look for traces of
    // these.
    processor->PushNewBlock(&document);
    {
      // The child is a different processor that shares the document, the parsers and the trivia
      // setting of its parent. It is released first, so the pool may hold more than the one this
      // test looks for.
      BlockLineDriver child = processor->CreateChild();
      EXPECT_NE(&*child, used);
      EXPECT_EQ(child->Document(), &document);
      EXPECT_EQ(child->Parsers(), &parsers);
      EXPECT_TRUE(child->TrackTrivia());
    }
  }

  // Rent processors until the one used above comes back: it holds nothing of that parse, only
  // what the new one bound.
  MarkdownDocument other;
  // Holding on to the drivers keeps their processors out of the pool, so each round rents a
  // different one. A deque leaves its elements in place while growing, which suits drivers that
  // are referred to by reference.
  std::deque<BlockLineDriver> taken;
  bool found = false;
  for (int i = 0; i < 64 && !found; ++i) {
    BlockLineDriver& driver = taken.emplace_back(&other, &parsers, nullptr, false);
    const BlockProcessor& processor = *driver;
    // The address is only compared, to recognise the processor. The loop checks the others it
    // meets on the way too, and gives up after 64.
    found = &processor == used;
    EXPECT_EQ(processor.Document(), &other);
    EXPECT_EQ(processor.Parsers(), &parsers);
    // The document is bound by the constructor but not yet opened, so container, current block and
    // stack must be empty here even though Document() is set.
    EXPECT_EQ(processor.CurrentContainer(), nullptr);
    EXPECT_EQ(processor.CurrentBlock(), nullptr);
    EXPECT_TRUE(processor.OpenedBlocks().empty());
    EXPECT_TRUE(processor.NewBlocks().empty());
    EXPECT_EQ(driver.LinesBefore(), nullptr);
    EXPECT_EQ(processor.LineIndex(), 0);
    EXPECT_EQ(processor.Column(), 0);
    EXPECT_FALSE(processor.TrackTrivia());
    EXPECT_FALSE(driver.ContinueProcessingLine());
    EXPECT_TRUE(processor.Line().IsEmpty());
  }
  EXPECT_TRUE(found);
  taken.clear();

  EXPECT_THROW(BlockLineDriver(nullptr, &parsers, nullptr, false), Helpers::ArgumentNullException);
  EXPECT_THROW(BlockLineDriver(&document, nullptr, nullptr, false), Helpers::ArgumentNullException);
}

}  // namespace
}  // namespace ZarodorTests
