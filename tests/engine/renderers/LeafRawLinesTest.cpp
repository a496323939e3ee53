#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/helpers/FastStringWriter.h"
#include "engine/helpers/StringSlice.h"
#include "engine/renderers/HtmlRenderer.h"
#include "engine/syntax/CodeBlock.h"
#include "engine/syntax/MarkdownDocument.h"

namespace ZarodorTests {
namespace {

using Zarodor::Helpers::FastStringWriter;
using Zarodor::Helpers::NewLine;
using Zarodor::Helpers::StringSlice;
using Zarodor::Renderers::HtmlRenderer;
using Zarodor::Syntax::CodeBlock;
using Zarodor::Syntax::MarkdownDocument;

struct LineRange {
  int Start;
  int End;  // inclusive; Start - 1 for an empty line
};

struct LinesCase {
  std::string_view Text;
  std::vector<LineRange> Lines;
};

// What the lines write, and the line state they leave (a mark after `EnsureLine`).
std::string Written(CodeBlock& block, bool writeEndOfLines, bool escape, bool soft,
                    bool throughIndents) {
  FastStringWriter writer;
  HtmlRenderer renderer(&writer);
  // An empty indent writes nothing but sends every line through the indent-aware writes.
  if (throughIndents) renderer.PushIndent(std::string());
  renderer.WriteLeafRawLines(block, writeEndOfLines, escape, soft);
  renderer.EnsureLine();
  renderer.Write("!");
  return writer.ToString();
}

// Lines that follow one another in the source are written as one stretch; the result must be
// the line-by-line one for every layout: bare and "\r\n" line ends, indented lines (a gap
// before the slice), empty lines, a last line with or without its line end.
TEST(LeafRawLinesTest, StretchesOfLinesWriteAsLineByLine) {
  const LinesCase cases[] = {
      {"a<b\nc>d\ne&f\n", {{0, 2}, {4, 6}, {8, 10}}},
      {"a<b\nc>d\ne&f", {{0, 2}, {4, 6}, {8, 10}}},
      {"a<b\r\nc>d\r\ne&f\r\n", {{0, 2}, {5, 7}, {10, 12}}},
      {"a<b\n\n\nc\"d\n", {{0, 2}, {4, 3}, {5, 4}, {6, 8}}},
      {"\n\nx\n", {{0, -1}, {1, 0}, {2, 2}}},
      {"x\n\n", {{0, 0}, {2, 1}}},
      {"  a<\n  b>\n  c\n", {{2, 3}, {7, 8}, {12, 12}}},
      {"a\nb\n  c\nd\r\ne\nf", {{0, 0}, {2, 2}, {6, 6}, {8, 8}, {11, 11}, {13, 13}}},
      {"one line & more", {{0, 14}}},
      {"ab\ncd\n", {{0, 1}, {0, 1}, {3, 4}}},
  };
  for (const LinesCase& c : cases) {
    MarkdownDocument document;
    auto* block = document.New<CodeBlock>();
    int line = 0;
    for (const LineRange& range : c.Lines) {
      block->AppendLine(document, StringSlice(c.Text, range.Start, range.End, NewLine::LineFeed), 0,
                        line++, range.Start, false);
    }
    for (const bool writeEndOfLines : {true, false}) {
      for (const bool escape : {true, false}) {
        for (const bool soft : {false, true}) {
          EXPECT_EQ(Written(*block, writeEndOfLines, escape, soft, /*throughIndents=*/false),
                    Written(*block, writeEndOfLines, escape, soft, /*throughIndents=*/true))
              << c.Text << " " << writeEndOfLines << escape << soft;
        }
      }
    }
  }
}

// A stretch longer than the escaper takes at once is split, and the output stays the same.
TEST(LeafRawLinesTest, LongStretchesSplit) {
  std::string text;
  std::vector<LineRange> lines;
  for (int i = 0; i < 400; ++i) {
    const int start = static_cast<int>(text.size());
    text += "line <" + std::to_string(i) + "> & more\n";
    lines.push_back({start, static_cast<int>(text.size()) - 2});
  }
  MarkdownDocument document;
  auto* block = document.New<CodeBlock>();
  int line = 0;
  for (const LineRange& range : lines) {
    block->AppendLine(document, StringSlice(text, range.Start, range.End, NewLine::LineFeed), 0,
                      line++, range.Start, false);
  }
  for (const bool writeEndOfLines : {true, false}) {
    EXPECT_EQ(Written(*block, writeEndOfLines, /*escape=*/true, /*soft=*/false,
                      /*throughIndents=*/false),
              Written(*block, writeEndOfLines, /*escape=*/true, /*soft=*/false,
                      /*throughIndents=*/true));
  }
}

}  // namespace
}  // namespace ZarodorTests
