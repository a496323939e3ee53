/*
 * Writes a table by walking its rows and cells and handing each cell's content back to the
 * renderer. The renderer's block HTML switch chooses between markup and plain text. Both paths
 * fill short rows up to the table's `RowWidth` with one shared default cell. In the markup path,
 * the header flags of the rows, read in order, decide where the head and body sections open and
 * close.
 */
#include "engine/extensions/tables/HtmlTableRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string_view>

#include "engine/extensions/tables/TableCell.h"
#include "engine/extensions/tables/TableRow.h"
#include "engine/renderers/HtmlRenderer.h"
#include "engine/renderers/IMarkdownRenderer.h"
#include "engine/renderers/RendererType.h"

namespace Zarodor::Extensions::Tables {

using Renderers::HtmlRenderer;

namespace {

// Room for the longest width written: a sign, 15 digits, a point and two decimals.
using WidthText = std::array<char, 24>;

// `HtmlTableRenderer::FormatWidth` into `text`, without a string of its own; the view points
// into `text` (or at a literal).
std::string_view FormatWidthInto(float width, WidthText& text) {
  // The product is taken in single precision on purpose: it decides which way a half rounds.
  const float scaled = width * 100.0f;
  // In the default rounding mode halves go to the even neighbour: 33.125 scales to 3312.5, becomes
  // 3312 and is written as 33.12.
  const double rounded = std::nearbyint(static_cast<double>(scaled));
  // Below this limit the whole part has at most 15 digits, so the value fits both `long long` and
  // the buffer. NaN and infinities also end here, before the integer cast, which is undefined for
  // them.
  if (!std::isfinite(rounded) || std::fabs(rounded) >= 1e17) return "0";
  auto hundredths = static_cast<long long>(rounded);
  // Written from the end: the fraction, then the whole part's digits, then the sign.
  char* const end = text.data() + text.size();
  char* p = end;
  const bool negative = hundredths < 0;
  // The sign comes off first because `%` on a negative number would give negative digits.
  if (negative) hundredths = -hundredths;
  const auto fraction = static_cast<int>(hundredths % 100);
  if (fraction != 0) {
    // 1250 hundredths leave a fraction of 50, whose zero is dropped, giving 12.5; 1205 keeps both
    // decimals and gives 12.05.
    if (fraction % 10 != 0) *--p = static_cast<char>('0' + fraction % 10);
    *--p = static_cast<char>('0' + fraction / 10);
    *--p = '.';
  }
  long long whole = hundredths / 100;
  // The loop body runs at least once, so 50 hundredths give 0.5 with its leading zero.
  do {
    *--p = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  if (negative) *--p = '-';
  return std::string_view(p, static_cast<std::size_t>(end - p));
}

}  // namespace

void HtmlTableRenderer::AddTo(Renderers::IMarkdownRenderer& renderer) {
  if (Renderers::AsExactly<HtmlRenderer>(renderer) == nullptr) return;
  auto& objectRenderers = renderer.ObjectRenderers();
  objectRenderers.AddIfNotAlready<HtmlTableRenderer>();
}

std::string HtmlTableRenderer::FormatWidth(float width) {
  WidthText text;
  // The view points into the local buffer, so it has to be copied before returning.
  return std::string(FormatWidthInto(width, text));
}

void HtmlTableRenderer::Write(HtmlRenderer& renderer, Table& table) {
  if (renderer.EnableHtmlForBlock) {
    WriteHtml(renderer, table);
  } else {
    WriteText(renderer, table);
  }
}

void HtmlTableRenderer::WriteHtml(HtmlRenderer& renderer, Table& table) {
  renderer.EnsureLine();
  renderer.Write("<table").WriteAttributes(table).WriteLine(">");
  WriteColumnWidths(renderer, table);

  // The cells a short row lacks are written as this one, as the default cells they stand for.
  TableCell padding;
  bool bodyOpen = false;
  bool headerSeen = false;
  bool headOpen = false;
  for (int i = 0; i < table.Count(); ++i) {
    TableRow& row = table.RowAt(i);
    if (row.IsHeader) {
      if (!headerSeen) {
        renderer.WriteLine("<thead>");
        headOpen = true;
      }
      headerSeen = true;
    } else if (!bodyOpen) {
      // For one header row and two body rows, the head opens before the first row, closes here
      // before the second as the body opens, and the body closes after the loop.
      if (headOpen) {
        renderer.WriteLine("</thead>");
        headOpen = false;
      }
      renderer.WriteLine("<tbody>");
      bodyOpen = true;
    }
    renderer.Write("<tr").WriteAttributes(row).WriteLine(">");
    for (int j = 0; j < row.Count(); ++j) {
      WriteCell(renderer, table, Table::CellAt(row, j), j, row.IsHeader);
    }
    // Numbering goes on from the row's own cells, so with a `RowWidth` of 4 and three cells the
    // one filler gets position 3.
    for (int j = row.Count(); j < table.RowWidth; ++j) {
      WriteCell(renderer, table, padding, j, row.IsHeader);
    }
    renderer.WriteLine("</tr>");
  }
  if (bodyOpen) {
    // A table of header rows alone never opens a body, so its head is still open here; a table
    // without rows has neither to close.
    renderer.WriteLine("</tbody>");
  } else if (headOpen) {
    renderer.WriteLine("</thead>");
  }
  renderer.WriteLine("</table>");
}

void HtmlTableRenderer::WriteColumnWidths(HtmlRenderer& renderer, const Table& table) {
  bool anyWidth = false;
  for (const TableColumnDefinition& column : table.ColumnDefinitions) {
    if (column.Width != 0.0f && column.Width != 1.0f) anyWidth = true;
  }
  // Widths of 0 and 1 do not count as set. Once another width occurs, every column gets its
  // element, because HTML assigns `col` elements to columns by order: widths 0 and 30 give 0% and
  // 30%.
  if (!anyWidth) return;
  for (const TableColumnDefinition& column : table.ColumnDefinitions) {
    WidthText text;
    renderer.Write("<col style=\"width:")
        .Write(FormatWidthInto(column.Width, text))
        .WriteLine("%\" />");
  }
}

void HtmlTableRenderer::WriteCell(HtmlRenderer& renderer, const Table& table, TableCell& cell,
                                  int position, bool header) {
  renderer.EnsureLine();
  renderer.Write(header ? "<th" : "<td");
  // A span of 1 is the HTML default, so it is left out.
  if (cell.ColumnSpan != 1) {
    renderer.Write(" colspan=\"").Write(std::to_string(cell.ColumnSpan)).Write('"');
  }
  if (cell.RowSpan != 1) {
    renderer.Write(" rowspan=\"").Write(std::to_string(cell.RowSpan)).Write('"');
  }
  const auto columnCount = static_cast<int>(table.ColumnDefinitions.size());
  if (columnCount > 0) {
    // The cell's own index wins when it is in range, since its place in the row can differ from
    // its column: a cell at position 1 with index 2 takes the third column's alignment. Otherwise
    // the position is used, cut down to the last column, so position 5 of three columns gives 2.
    int column =
        cell.ColumnIndex >= 0 && cell.ColumnIndex < columnCount ? cell.ColumnIndex : position;
    if (column >= columnCount) column = columnCount - 1;
    const auto& alignment = table.ColumnDefinitions[static_cast<std::size_t>(column)].Alignment;
    if (alignment) {
      switch (*alignment) {
        case TableColumnAlign::Left:
          renderer.Write(" style=\"text-align: left;\"");
          break;
        case TableColumnAlign::Center:
          renderer.Write(" style=\"text-align: center;\"");
          break;
        case TableColumnAlign::Right:
          renderer.Write(" style=\"text-align: right;\"");
          break;
      }
    }
  }
  renderer.WriteAttributes(cell).Write('>');
  {
    // A lone paragraph is written without its p tags.
    HtmlRenderer::SwitchGuard implicitParagraph(
        renderer.ImplicitParagraph, cell.Count() == 1 ? true : renderer.ImplicitParagraph);
    // With no blocks or several, the guard above sets the value already in force, so the cell
    // keeps the setting of what surrounds it.
    Renderers::RendererBase& base = renderer;
    base.Write(cell);
  }
  renderer.WriteLine(header ? "</th>" : "</td>");
}

void HtmlTableRenderer::WriteText(HtmlRenderer& renderer, Table& table) {
  HtmlRenderer::SwitchGuard implicitParagraph(renderer.ImplicitParagraph, true);
  Renderers::RendererBase& base = renderer;
  TableCell padding;
  for (int i = 0; i < table.Count(); ++i) {
    TableRow& row = table.RowAt(i);
    for (int j = 0; j < std::max(row.Count(), table.RowWidth); ++j) {
      // A space follows each cell, fillers included, and nothing else separates the rows.
      base.Write(j < row.Count() ? Table::CellAt(row, j) : padding);
      renderer.Write(' ');
    }
  }
}

}  // namespace Zarodor::Extensions::Tables
