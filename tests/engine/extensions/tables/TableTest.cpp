// The table model and its HTML renderer, through the node API.

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/extensions/tables/HtmlTableRenderer.h"
#include "engine/extensions/tables/Table.h"
#include "engine/extensions/tables/TableCell.h"
#include "engine/extensions/tables/TableRow.h"
#include "engine/helpers/FastStringWriter.h"
#include "engine/renderers/HtmlRenderer.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/ParagraphBlock.h"
#include "engine/syntax/inlines/ContainerInline.h"
#include "engine/syntax/inlines/LiteralInline.h"

namespace ZarodorTests {
namespace {

using Zarodor::Extensions::Tables::HtmlTableRenderer;
using Zarodor::Extensions::Tables::Table;
using Zarodor::Extensions::Tables::TableCell;
using Zarodor::Extensions::Tables::TableColumnAlign;
using Zarodor::Extensions::Tables::TableColumnDefinition;
using Zarodor::Extensions::Tables::TablePadding;
using Zarodor::Extensions::Tables::TableRow;
using Zarodor::Helpers::FastStringWriter;
using Zarodor::Renderers::HtmlRenderer;
using Zarodor::Syntax::MarkdownDocument;
using Zarodor::Syntax::ParagraphBlock;
using Zarodor::Syntax::Inlines::ContainerInline;
using Zarodor::Syntax::Inlines::LiteralInline;

// Builds small tables directly from syntax nodes, without parsing Markdown, and compares the
// rendered text or the resulting row shapes exactly. The builders nest: Paragraph goes into Cell,
// cells into Row, rows into NewTable, and all nodes come from the one document_. Render then
// attaches the finished table to that document and writes the whole document into writer_. Neither
// the document nor the writer is reset by Render, so a test that renders twice must clear both in
// between.
class TableTest : public ::testing::Test {
 protected:
  // No pipeline sets up renderer_ in these tests, so the table renderer has to be registered by
  // hand.
  TableTest() { renderer_.ObjectRenderers().Add(std::make_unique<HtmlTableRenderer>()); }

  ParagraphBlock* Paragraph(std::string_view text) {
    auto* paragraph = document_.New<ParagraphBlock>();
    auto* root = document_.New<ContainerInline>();
    // The literal refers to its text by view, so the text is first copied into the document and no
    // longer depends on the caller's buffer.
    root->AppendChild(document_.New<LiteralInline>(document_.CopyString(text)));
    paragraph->SetInline(root);
    return paragraph;
  }

  TableCell* Cell(std::string_view text, int columnSpan = 1, int rowSpan = 1) {
    auto* cell = document_.New<TableCell>();
    cell->ColumnSpan = columnSpan;
    cell->RowSpan = rowSpan;
    // Empty text gives a cell with no child block at all, which is not the same as a cell holding
    // an empty paragraph.
    if (!text.empty()) cell->Add(Paragraph(text));
    return cell;
  }

  TableRow* Row(std::vector<TableCell*> cells, bool header = false) {
    auto* row = document_.New<TableRow>();
    row->IsHeader = header;
    for (TableCell* cell : cells) row->Add(cell);
    return row;
  }

  Table* NewTable(std::vector<TableRow*> rows, int columns) {
    auto* table = document_.New<Table>();
    // The column count sets only the number of definitions, each with default width and alignment.
    // Rows may hold more or fewer cells than that, and 0 leaves the table without definitions.
    table->ColumnDefinitions.resize(static_cast<std::size_t>(columns));
    for (TableRow* row : rows) table->Add(row);
    return table;
  }

  // Row 0 gets `wide` cells and each of the `narrow` rows after it gets one. WideAndNarrow(25, 5)
  // therefore has 25 + 5 = 30 cells, and filling it up to a rectangle takes 5 * 24 = 120 more.
  Table* WideAndNarrow(int wide, int narrow) {
    std::vector<TableCell*> cells;
    for (int i = 0; i < wide; ++i) cells.push_back(Cell("w"));
    std::vector<TableRow*> rows = {Row(cells)};
    for (int i = 0; i < narrow; ++i) rows.push_back(Row({Cell("n")}));
    return NewTable(rows, 0);
  }

  std::string Render(Table* table) {
    document_.Add(table);
    renderer_.Render(document_);
    return writer_.ToString();
  }

  MarkdownDocument document_;
  FastStringWriter writer_;
  // Members are constructed in declaration order and destroyed in reverse, so the writer whose
  // address is passed here outlives the renderer.
  HtmlRenderer renderer_{&writer_};
};

TEST(HtmlTableRendererWidth, RoundsToTwoDecimalsHalvesToEven) {
  struct Case {
    float Width;
    const char* Text;
  };
  // Trailing zeros are dropped, as in 12.5 and 50. The value 0.125 is exact in binary, so its
  // product with 100 is the tie 12.5, which goes to the even 12 and gives 0.12; 66.666664 is no
  // tie and rounds up to 66.67.
  const Case cases[] = {
      {100.0f / 3.0f, "33.33"},
      {12.5f, "12.5"},
      {0.125f, "0.12"},
      {50.0f, "50"},
      {0.0f, "0"},
      {25.0f, "25"},
      {66.666664f, "66.67"},
      {0.165f, "0.16"},  // the single-precision product is 16.5
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HtmlTableRenderer::FormatWidth(c.Width), c.Text) << c.Width;
  }
}

TEST_F(TableTest, WidthsGiveColLinesOnlyWhenOneIsNeitherZeroNorOne) {
  Table* table = NewTable({Row({Cell("a"), Cell("b")})}, 2);
  // One width of 50 is enough to write a col line for every column, so the second column, left at
  // its default, appears as 0%.
  table->ColumnDefinitions[0].Width = 50;
  EXPECT_EQ(Render(table),
            "<table>\n<col style=\"width:50%\" />\n<col style=\"width:0%\" />\n<tbody>\n<tr>\n"
            "<td>a</td>\n<td>b</td>\n</tr>\n</tbody>\n</table>\n");
}

TEST_F(TableTest, WidthsOfOneWriteNoColumns) {
  Table* table = NewTable({Row({Cell("a")})}, 2);
  table->ColumnDefinitions[0].Width = 1;
  table->ColumnDefinitions[1].Width = 1;
  EXPECT_EQ(Render(table), "<table>\n<tbody>\n<tr>\n<td>a</td>\n</tr>\n</tbody>\n</table>\n");
}

TEST_F(TableTest, SpansComeBeforeTheAlignment) {
  TableCell* cell = Cell("x", 2, 3);
  // The two empty rows give the cell's row span of 3 the rows it reaches into. They are still
  // written as tr elements without cells.
  Table* table = NewTable({Row({cell}), Row({}), Row({})}, 2);
  table->ColumnDefinitions[0].Alignment = TableColumnAlign::Right;
  EXPECT_EQ(Render(table),
            "<table>\n<tbody>\n<tr>\n<td colspan=\"2\" rowspan=\"3\" style=\"text-align: "
            "right;\">x</td>\n</tr>\n<tr>\n</tr>\n<tr>\n</tr>\n</tbody>\n</table>\n");
}

TEST_F(TableTest, AlignmentFollowsColumnIndexOrPosition) {
  TableCell* first = Cell("a");
  first->ColumnIndex = 7;  // beyond the definitions: its position counts
  TableCell* second = Cell("b");
  TableCell* third = Cell("c");  // beyond the definitions: the last one's alignment
  // With two definitions the valid indexes are 0 and 1. Index 7 falls back to position 0 and gives
  // left, b at position 1 gives center, and c at position 2 is held to index 1 and gives center
  // again.
  Table* table = NewTable({Row({first, second, third})}, 2);
  table->ColumnDefinitions[0].Alignment = TableColumnAlign::Left;
  table->ColumnDefinitions[1].Alignment = TableColumnAlign::Center;
  EXPECT_EQ(Render(table),
            "<table>\n<tbody>\n<tr>\n<td style=\"text-align: left;\">a</td>\n"
            "<td style=\"text-align: center;\">b</td>\n<td style=\"text-align: center;\">c</td>\n"
            "</tr>\n</tbody>\n</table>\n");
}

TEST_F(TableTest, HeaderRowsAndSections) {
  // A header after a body row stays in the body with th cells; a second header opens no
  // second thead.
  Table* table = NewTable({Row({Cell("h1")}, true), Row({Cell("h2")}, true), Row({Cell("b")}),
                           Row({Cell("late")}, true)},
                          1);
  EXPECT_EQ(Render(table),
            "<table>\n<thead>\n<tr>\n<th>h1</th>\n</tr>\n<tr>\n<th>h2</th>\n</tr>\n</thead>\n"
            "<tbody>\n<tr>\n<td>b</td>\n</tr>\n<tr>\n<th>late</th>\n</tr>\n</tbody>\n</table>\n");
}

TEST_F(TableTest, HeaderRowsOnlyHaveNoBody) {
  // The tbody is opened by the first row that is not a header, so a table of header rows alone
  // closes after its thead.
  Table* table = NewTable({Row({Cell("h")}, true)}, 1);
  EXPECT_EQ(Render(table), "<table>\n<thead>\n<tr>\n<th>h</th>\n</tr>\n</thead>\n</table>\n");
}

TEST_F(TableTest, TwoParagraphsKeepTheirTags) {
  TableCell* cell = Cell("one");
  // A cell with a single paragraph is written without p tags, as the other tests show. The second
  // paragraph makes the tags necessary to keep the two texts apart.
  cell->Add(Paragraph("two"));
  Table* table = NewTable({Row({cell})}, 1);
  EXPECT_EQ(Render(table),
            "<table>\n<tbody>\n<tr>\n<td><p>one</p>\n<p>two</p>\n</td>\n</tr>\n</tbody>\n"
            "</table>\n");
}

TEST_F(TableTest, TextOutputWithoutBlockHtml) {
  Table* table = NewTable({Row({Cell("a"), Cell("b")}), Row({Cell("c")})}, 2);
  renderer_.EnableHtmlForBlock = false;
  // Each cell's text is followed by one space, the last one included, and nothing marks where a
  // row ends.
  EXPECT_EQ(Render(table), "a b c ");
}

TEST_F(TableTest, IsValid) {
  // A table without rows is invalid, even if it has column definitions.
  EXPECT_FALSE(NewTable({}, 1)->IsValid());
  EXPECT_TRUE(NewTable({Row({Cell("a"), Cell("b")})}, 2)->IsValid());
  // Column spans are added up: 1 + 2 = 3 does not fit the two definitions.
  EXPECT_FALSE(NewTable({Row({Cell("a"), Cell("b", 2)})}, 2)->IsValid());
  // A cell spanning down counts in the row below.
  EXPECT_FALSE(
      NewTable({Row({Cell("a", 1, 2), Cell("b")}), Row({Cell("c"), Cell("d")})}, 2)->IsValid());
  // The cell a still takes one column of the second row, so d alone brings that row to 2.
  EXPECT_TRUE(NewTable({Row({Cell("a", 1, 2), Cell("b")}), Row({Cell("d")})}, 2)->IsValid());
  EXPECT_FALSE(NewTable({Row({Cell("a", 1, 2)})}, 1)->IsValid());  // past the last row
}

TEST_F(TableTest, AChildThatIsNotARowIsABrokenInvariant) {
  Table* table = NewTable({}, 1);
  // Add accepts any block, so a wrong child is noticed only on use, where both the check and the
  // renderer throw instead of skipping it.
  table->Add(Paragraph("stray"));
  EXPECT_THROW(table->IsValid(), std::bad_cast);
  EXPECT_THROW(Render(table), std::bad_cast);
}

TEST_F(TableTest, NormalizeUsingHeaderRow) {
  Table* table =
      NewTable({Row({Cell("a"), Cell("b")}),
                Row({Cell("1"), Cell("2"), Cell("3"), Cell("4"), Cell("5")}), Row({Cell("x")})},
               0);
  // The first row sets the width, here 2, although it is not flagged as a header. The row of five
  // is cut to two cells and the row of one gets an empty cell.
  table->NormalizeUsingHeaderRow(document_);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(table->RowAt(i).Count(), 2) << i;
  EXPECT_EQ(Table::CellAt(table->RowAt(2), 1).Count(), 0);
}

TEST_F(TableTest, NormalizeUsingMaxWidth) {
  Table* table = NewTable({Row({Cell("a")}), Row({Cell("1"), Cell("2"), Cell("3")})}, 0);
  table->NormalizeUsingMaxWidth(document_);
  EXPECT_EQ(table->RowAt(0).Count(), 3);
  EXPECT_EQ(table->RowAt(1).Count(), 3);
  // An added cell keeps ColumnIndex at -1 and is not given the number of the column it fills.
  EXPECT_EQ(Table::CellAt(table->RowAt(0), 2).ColumnIndex, -1);
}

TEST_F(TableTest, PaddingIsBoundedByFourTimesTheSourceCells) {
  // 25 + 5 source cells need 120 new ones: exactly four times, still padded.
  Table* padded = WideAndNarrow(25, 5);
  padded->NormalizeUsingMaxWidth(document_);
  // Row 0 is the wide one, so index 5 is the last of the narrow rows.
  EXPECT_EQ(padded->RowAt(5).Count(), 25);

  // 26 + 5 need 125 > 124: the rows stay as they are, with either normalisation.
  Table* kept = WideAndNarrow(26, 5);
  kept->NormalizeUsingMaxWidth(document_);
  EXPECT_EQ(kept->RowAt(5).Count(), 1);
  // The wide row is also the first row, so this call aims at the same width of 26 and meets the
  // same limit.
  kept->NormalizeUsingHeaderRow(document_);
  EXPECT_EQ(kept->RowAt(5).Count(), 1);
}

// Padding left to the renderer adds no cell and writes what the added default cells write: in
// HTML (with the alignment of each missing cell's column) and as text.
TEST_F(TableTest, PaddingWhenWrittenWritesTheMissingCells) {
  // Normalising changes the table it is called on, so each of the two ways of padding needs a
  // fresh table with the same contents.
  const auto build = [&] {
    Table* table = NewTable({Row({Cell("a"), Cell("b"), Cell("c")}, /*header=*/true),
                             Row({Cell("1")}), Row({Cell("x"), Cell("y")})},
                            3);
    // The last column is missing from both body rows, so a right alignment there shows whether
    // padding cells take their column's style.
    table->ColumnDefinitions[2].Alignment = TableColumnAlign::Right;
    return table;
  };
  for (const bool html : {true, false}) {
    renderer_.EnableHtmlForBlock = html;
    Table* added = build();
    added->NormalizeUsingMaxWidth(document_);
    Table* written = build();
    // The header row has three cells and is also the widest, so both normalisations aim at a width
    // of 3 and their output can be compared.
    written->NormalizeUsingHeaderRow(document_, TablePadding::WhenWritten);
    EXPECT_EQ(written->RowAt(1).Count(), 1);
    // The rows keep their own cells; RowWidth is what tells the renderer how far to fill them.
    EXPECT_EQ(written->RowWidth, 3);

    const std::string expected = Render(added);
    // Only the document's children go here: `written` is already built from document_ and is
    // rendered next. Taking the writer's text as well keeps the first table out of the second
    // result.
    document_.Clear();
    writer_.TakeString();
    EXPECT_EQ(Render(written), expected) << html;
    document_.Clear();
    writer_.TakeString();
  }
}

}  // namespace
}  // namespace ZarodorTests
