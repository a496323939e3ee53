#pragma once

#include <string>

#include "engine/extensions/tables/Table.h"
#include "engine/renderers/html/HtmlObjectRenderer.h"

namespace Zarodor::Renderers {
class IMarkdownRenderer;
}  // namespace Zarodor::Renderers

namespace Zarodor::Extensions::Tables {

/// Writes a table of either syntax as HTML (`col` widths, `thead`/`tbody`, `th`/`td` with
/// spans and alignment), or, with block HTML off, the cells' text separated by spaces. Holds no
/// state, so one instance serves both syntaxes and any number of threads.
class HtmlTableRenderer : public Renderers::Html::HtmlObjectRenderer<Table> {
 public:
  void Write(Renderers::HtmlRenderer& renderer, Table& table) override;

  /// Appends one to `renderer` when it is exactly an `HtmlRenderer` (a subclass does not count)
  /// whose object renderers hold none yet.
  static void AddTo(Renderers::IMarkdownRenderer& renderer);

  /// A column width as written in its `col` element: rounded to two decimals (halves to even),
  /// with no trailing zeros and '.' as decimal point, whatever the C locale.
  static std::string FormatWidth(float width);

 private:
  static void WriteHtml(Renderers::HtmlRenderer& renderer, Table& table);
  static void WriteColumnWidths(Renderers::HtmlRenderer& renderer, const Table& table);
  static void WriteCell(Renderers::HtmlRenderer& renderer, const Table& table, TableCell& cell,
                        int position, bool header);
  static void WriteText(Renderers::HtmlRenderer& renderer, Table& table);
};

}  // namespace Zarodor::Extensions::Tables
