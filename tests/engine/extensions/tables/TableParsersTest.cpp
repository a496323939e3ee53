// Pipe and grid tables through the node API: the tree they build, their set-up, and the inputs
// that must stay cheap and never fail.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Markdown.h"
#include "engine/MarkdownExtensions.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/tables/GridTableExtension.h"
#include "engine/extensions/tables/HtmlTableRenderer.h"
#include "engine/extensions/tables/PipeTableExtension.h"
#include "engine/extensions/tables/PipeTableOptions.h"
#include "engine/extensions/tables/Table.h"
#include "engine/extensions/tables/TableCell.h"
#include "engine/extensions/tables/TableRow.h"
#include "engine/helpers/Exceptions.h"
#include "engine/parsers/MarkdownParser.h"
#include "engine/parsers/inlines/LineBreakInlineParser.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/ParagraphBlock.h"
#include "engine/syntax/TypeTest.h"

namespace ZarodorTests {
namespace {

using Zarodor::MarkdownExtensions;
using Zarodor::MarkdownPipelineBuilder;
using Zarodor::Extensions::Tables::GridTableExtension;
using Zarodor::Extensions::Tables::PipeTableExtension;
using Zarodor::Extensions::Tables::PipeTableOptions;
using Zarodor::Extensions::Tables::Table;
using Zarodor::Extensions::Tables::TableCell;
using Zarodor::Extensions::Tables::TableColumnAlign;
using Zarodor::Parsers::MarkdownParser;
using Zarodor::Syntax::MarkdownDocument;

// Keywords are joined with '+', as in "pipetables+gridtables"; the returned pipeline outlives the
// local builder.
std::shared_ptr<Zarodor::MarkdownPipeline> Pipeline(std::string_view keywords) {
  MarkdownPipelineBuilder builder;
  MarkdownExtensions::Configure(builder, keywords);
  return builder.Build();
}

// The options are passed by address, since the switch also accepts a call without options.
std::shared_ptr<Zarodor::MarkdownPipeline> PipeTables(const PipeTableOptions& options) {
  MarkdownPipelineBuilder builder;
  MarkdownExtensions::UsePipeTables(builder, &options);
  return builder.Build();
}

// Looks only at the document's direct children, so a table nested in a quote or list is not found.
// The pointer belongs to the document and must not be used after it is gone; null means no table.
Table* FirstTable(MarkdownDocument& document) {
  for (Zarodor::Syntax::Block* block : document) {
    if (auto* table = Zarodor::Syntax::As<Table>(block)) return table;
  }
  return nullptr;
}

TEST(PipeTableParser, WithoutSeparatorLineOnlyWhenNotRequired) {
  const std::string source = "a | b\n";
  // With the keyword's default options a line of pipes alone stays a paragraph.
  auto plain = MarkdownParser::Parse(source, Pipeline("pipetables"));
  EXPECT_EQ(FirstTable(*plain), nullptr);

  PipeTableOptions options;
  options.HeaderSeparatorRequired = false;
  auto document = MarkdownParser::Parse(source, PipeTables(options));
  Table* table = FirstTable(*document);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->Count(), 1);
  // Without a separator line nothing marks the first row as a header, so the single line becomes a
  // body row with two cells.
  EXPECT_FALSE(table->RowAt(0).IsHeader);
  EXPECT_EQ(table->RowAt(0).Count(), 2);
}

TEST(PipeTableParser, TreeOfAHeaderedTable) {
  auto document =
      MarkdownParser::Parse("| a | b |\n|---|:-:|\n| c | d |\n", Pipeline("pipetables"));
  Table* table = FirstTable(*document);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(document->Count(), 1);
  // Three source lines give two rows: the separator line only describes the columns and marks the
  // row above it as header.
  ASSERT_EQ(table->Count(), 2);
  EXPECT_TRUE(table->RowAt(0).IsHeader);
  EXPECT_FALSE(table->RowAt(1).IsHeader);
  ASSERT_EQ(table->ColumnDefinitions.size(), 2u);
  // Dashes without a colon leave the alignment unset, which differs from an explicit left
  // alignment; colons on both sides mean centre.
  EXPECT_FALSE(table->ColumnDefinitions[0].Alignment.has_value());
  EXPECT_EQ(table->ColumnDefinitions[1].Alignment, TableColumnAlign::Center);
  const TableCell& cell = Table::CellAt(table->RowAt(1), 1);
  // Cells of a pipe table carry no explicit column and keep -1, so their column follows from their
  // place in the row.
  EXPECT_EQ(cell.ColumnIndex, -1);
  EXPECT_EQ(cell.Count(), 1);
  // Positions are precise: the table starts at the first '|' and ends at the last.
  EXPECT_EQ(table->Span.Start, 0);
  // Each line is 9 characters plus a line feed, so the third starts at offset 20 and its last '|'
  // is at 20 + 8 = 28; the final line feed is not part of the span.
  EXPECT_EQ(table->Span.End, 28);
  EXPECT_EQ(table->RowAt(1).Line(), 2);
}

TEST(PipeTableParser, WidthsFromTheSeparatorDashes) {
  PipeTableOptions options;
  options.ColumnWidthsFromSeparator = true;
  auto document = MarkdownParser::Parse("a | b\n--|------\n", PipeTables(options));
  Table* table = FirstTable(*document);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->ColumnDefinitions.size(), 2u);
  // Widths are percentages of all dashes: 2 + 6 = 8, so 2 / 8 gives 25 and 6 / 8 gives 75.
  EXPECT_FLOAT_EQ(table->ColumnDefinitions[0].Width, 25.0f);
  EXPECT_FLOAT_EQ(table->ColumnDefinitions[1].Width, 75.0f);
}

// The total number of dashes is 0 here, so no share can be computed; each width must stay exactly
// 0 and not become the result of a division by zero.
TEST(PipeTableParser, SeparatorWithoutDashesGivesNoWidths) {
  PipeTableOptions options;
  options.ColumnWidthsFromSeparator = true;
  options.HeaderSeparatorRequired = true;
  auto document = MarkdownParser::Parse("a | b\n| |\n", PipeTables(options));
  Table* table = FirstTable(*document);
  ASSERT_NE(table, nullptr);
  for (const auto& column : table->ColumnDefinitions) EXPECT_EQ(column.Width, 0.0f);
}

// Three keywords give two extensions, because "gfm-pipetables" finds the pipe table extension
// already there. Building also turns on precise source locations, which nothing here requests.
TEST(PipeTableExtension, SetupSwitchesOnPreciseSourceLocationOnce) {
  MarkdownPipelineBuilder builder;
  MarkdownExtensions::Configure(builder, "pipetables+gridtables+gfm-pipetables");
  EXPECT_EQ(builder.Extensions.Count(), 2);
  auto pipeline = builder.Build();
  EXPECT_TRUE(pipeline->PreciseSourceLocation);
  auto rented = pipeline->RentHtmlRenderer();
  int tableRenderers = 0;
  for (const auto& renderer : rented->ObjectRenderers()) {
    if (dynamic_cast<Zarodor::Extensions::Tables::HtmlTableRenderer*>(renderer.get())) {
      ++tableRenderers;
    }
  }
  // Pipe and grid tables share one HTML renderer, so whichever is set up second must notice that
  // it is already registered.
  EXPECT_EQ(tableRenderers, 1);
}

TEST(PipeTableExtension, UsePipeTablesKeepsTheFirstOptions) {
  MarkdownPipelineBuilder builder;
  PipeTableOptions first;
  first.ColumnCountFromHeader = true;
  MarkdownExtensions::UsePipeTables(builder, &first);
  // The call without options must not reset the ones stored first.
  MarkdownExtensions::UsePipeTables(builder);
  ASSERT_EQ(builder.Extensions.Count(), 1);
  EXPECT_TRUE(builder.Extensions.Find<PipeTableExtension>()->Options.ColumnCountFromHeader);
}

// Pipe tables depend on the line break parser, which normally is among the builder's inline
// parsers. Its absence is noticed only when Build sets the extension up, not in UsePipeTables.
TEST(PipeTableExtension, WithoutLineBreakParserSetupFails) {
  MarkdownPipelineBuilder builder;
  builder.InlineParsers.Remove(
      builder.InlineParsers.Find<Zarodor::Parsers::Inlines::LineBreakInlineParser>());
  MarkdownExtensions::UsePipeTables(builder);
  try {
    builder.Build();
    FAIL() << "no error";
  } catch (const Zarodor::Helpers::ArgumentNullException& error) {
    EXPECT_EQ(error.ParamName(), "lineBreakParser");
  }
}

// Only completion without an exception is checked, not the HTML. With ten thousand delimiters in
// one paragraph, work that recursed once per delimiter could exhaust the stack.
TEST(PipeTableParser, ManyPipesNeverFail) {
  const auto pipeline = Pipeline("pipetables");
  std::string pipes(10000, '|');
  // Not a table (no separator), a table with one cell full of unresolved delimiters, and
  // pipes inside a link.
  EXPECT_NO_THROW(Zarodor::Markdown::ToHtml("x " + pipes + "\n", pipeline));
  std::string cell =
      "a | b\n--|--\n" + std::string(10000, '*') + " | " + std::string(10000, '[') + "\n";
  EXPECT_NO_THROW(Zarodor::Markdown::ToHtml(cell, pipeline));
  std::string linked = "[" + pipes + "](u) |\n";
  EXPECT_NO_THROW(Zarodor::Markdown::ToHtml(linked, pipeline));
}

TEST(PipeTableParser, TallTablesGiveEveryRowItsCells) {
  // Past the first entries of a paragraph, spent pipes lend their memory to the cells: each
  // row of a tall table renders as the row of a one-row table does.
  const auto pipeline = Pipeline("pipetables");
  const std::string header = "| a | b | c |\n|---|:-:|--:|\n";
  // The rows cover a full row with inline markup, one with fewer cells than the header, one that
  // is almost empty and one with a surplus cell.
  for (const std::string row : {"| one | *two* | `3` |\n", "x|y\n", "| |\n", "a | b | c | d\n"}) {
    SCOPED_TRACE(row);
    const std::string single = Zarodor::Markdown::ToHtml(header + row, pipeline);
    // The 8 is the length of "<tbody>\n", so the slice starts at the first body row and ends just
    // before the closing tag.
    const std::size_t bodyStart = single.find("<tbody>\n") + 8;
    const std::size_t bodyEnd = single.find("</tbody>");
    ASSERT_LT(bodyStart, bodyEnd);
    std::string tall = header;
    std::string expected = single.substr(0, bodyStart);
    // The expected HTML is the one-row output with its body part repeated 300 times between the
    // same head and tail, so any cell lost or mixed up in a later row shows as a difference.
    for (int i = 0; i < 300; ++i) {
      tall += row;
      expected += single.substr(bodyStart, bodyEnd - bodyStart);
    }
    expected += single.substr(bodyEnd);
    EXPECT_EQ(Zarodor::Markdown::ToHtml(tall, pipeline), expected);
  }
}

// The '=' line turns the row above it into the header. "| wide  |" has no '|' at the inner column
// border, so its cell spans both columns. In "+   +---+" the blanks keep the first column open
// while the second starts a new row.
TEST(GridTableParser, SpansAndHeader) {
  auto document = MarkdownParser::Parse(
      "+---+---+\n| a | b |\n+===+===+\n| wide  |\n+---+---+\n| x | y |\n+   +---+\n|   | z |\n"
      "+---+---+\n",
      Pipeline("gridtables"));
  Table* table = FirstTable(*document);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->Count(), 4);
  EXPECT_TRUE(table->RowAt(0).IsHeader);
  EXPECT_FALSE(table->RowAt(1).IsHeader);
  EXPECT_EQ(Table::CellAt(table->RowAt(1), 0).ColumnSpan, 2);
  const TableCell& spanning = Table::CellAt(table->RowAt(2), 0);
  EXPECT_EQ(spanning.RowSpan, 2);
  EXPECT_EQ(spanning.ColumnIndex, 0);
  // The last row holds a single cell, "z". It is number 0 in the row but stands in column 1, as
  // column 0 is still taken by the spanning cell; grid cells therefore need their explicit
  // ColumnIndex.
  EXPECT_EQ(Table::CellAt(table->RowAt(3), 0).ColumnIndex, 1);
  EXPECT_TRUE(table->IsValid());
  // Grid widths come from the drawn columns: two of equal size give 50 percent each.
  EXPECT_FLOAT_EQ(table->ColumnDefinitions[0].Width, 50.0f);
}

TEST(GridTableParser, ARowSpanOpenAtTheEndIsClosed) {
  // The first column's cell still spans down when the table ends (no closing '+' line): its
  // blocks are closed all the same.
  auto document =
      MarkdownParser::Parse("+---+---+\n| a | b |\n+   +---+\n| c | d |\n", Pipeline("gridtables"));
  Table* table = FirstTable(*document);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->Count(), 2);
  const TableCell& spanning = Table::CellAt(table->RowAt(0), 0);
  EXPECT_EQ(spanning.RowSpan, 2);
  ASSERT_EQ(spanning.Count(), 1);
  EXPECT_FALSE(spanning[0]->IsOpen);
  // The lines "a" and "c" end up in one paragraph of the spanning cell, and the second row writes
  // only the cell for "d".
  EXPECT_EQ(Zarodor::Markdown::ToHtml(*document, Pipeline("gridtables")),
            "<table>\n<col style=\"width:50%\" />\n<col style=\"width:50%\" />\n<tbody>\n<tr>\n"
            "<td rowspan=\"2\">a\nc</td>\n<td>b</td>\n</tr>\n<tr>\n<td>d</td>\n</tr>\n</tbody>\n"
            "</table>\n");
}

// The first line looks like the start of a grid, but "plain" begins with neither '|' nor '+'. The
// table is given up and its recorded line returns as text, so both lines must form one paragraph
// with nothing lost.
TEST(GridTableParser, UndoGivesAnOpenParagraphOfTheLines) {
  auto document = MarkdownParser::Parse("+---+\nplain\n", Pipeline("gridtables"));
  ASSERT_EQ(document->Count(), 1);
  auto* paragraph = Zarodor::Syntax::As<Zarodor::Syntax::ParagraphBlock>((*document)[0]);
  ASSERT_NE(paragraph, nullptr);
  EXPECT_EQ(Zarodor::Markdown::ToHtml("+---+\nplain\n", Pipeline("gridtables")),
            "<p>+---+\nplain</p>\n");
}

}  // namespace
}  // namespace ZarodorTests
