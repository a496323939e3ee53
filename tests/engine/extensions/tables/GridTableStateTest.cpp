// The grid-table state's record of the table's lines: the lines it gives back are the lines it
// was given, whatever their endings, their texts and the gaps between them.

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "engine/extensions/tables/GridTableState.h"
#include "engine/helpers/NewLine.h"
#include "engine/helpers/StringLineGroup.h"
#include "engine/helpers/StringSlice.h"

namespace ZarodorTests {
namespace {

using Zarodor::Extensions::Tables::GridTableState;
using Zarodor::Helpers::NewLine;
using Zarodor::Helpers::StringLineGroup;
using Zarodor::Helpers::StringSlice;

// The slices of `text` a line reader gives for it, each from `skip` characters into its line
// (as a container's marks are skipped), with the ending that follows it.
std::vector<StringSlice> LinesOf(std::string_view text, int skip) {
  std::vector<StringSlice> lines;
  int start = 0;
  const auto size = static_cast<int>(text.size());
  while (start < size) {
    int end = start;
    while (end < size && text[static_cast<std::size_t>(end)] != '\r' &&
           text[static_cast<std::size_t>(end)] != '\n') {
      ++end;
    }
    NewLine newLine = NewLine::None;
    int next = end;
    if (end < size && text[static_cast<std::size_t>(end)] == '\n') {
      newLine = NewLine::LineFeed;
      next = end + 1;
    } else if (end + 1 < size && text[static_cast<std::size_t>(end + 1)] == '\n') {
      newLine = NewLine::CarriageReturnLineFeed;
      next = end + 2;
    } else if (end < size) {
      newLine = NewLine::CarriageReturn;
      next = end + 1;
    }
    lines.emplace_back(text, start + skip, end - 1, newLine);
    start = next;
  }
  return lines;
}

// Records `given` in a new state and takes them back as a paragraph's lines.
StringLineGroup RecordAndTakeBack(const std::vector<StringSlice>& given) {
  GridTableState state;
  for (const StringSlice& line : given) state.AddLine(line);
  StringLineGroup taken;
  state.MoveLinesTo(taken);
  return taken;
}

void ExpectSameLines(const std::vector<StringSlice>& given, StringLineGroup taken) {
  ASSERT_EQ(taken.Count(), static_cast<int>(given.size()));
  for (int i = 0; i < taken.Count(); ++i) {
    const StringSlice& slice = taken[i].Slice;
    const StringSlice& expected = given[static_cast<std::size_t>(i)];
    EXPECT_EQ(slice.Text.data(), expected.Text.data()) << "line " << i;
    EXPECT_EQ(int{slice.Start}, int{expected.Start}) << "line " << i;
    EXPECT_EQ(int{slice.End}, int{expected.End}) << "line " << i;
    EXPECT_EQ(slice.NewLine, expected.NewLine) << "line " << i;
    EXPECT_EQ(taken[i].NewLine, expected.NewLine) << "line " << i;
    EXPECT_EQ(taken[i].Line, 0);
    EXPECT_EQ(taken[i].Position, 0);
    EXPECT_EQ(taken[i].Column, 0);
  }
}

TEST(GridTableStateTest, GivesBackEachLineAsGiven) {
  struct Case {
    std::string_view Name;
    std::string_view Text;
    int Skip;
  };
  const Case cases[] = {
      {"line feeds", "+---+\n| a |\n+---+---+\n| b | c |\n", 0},
      {"mixed endings", "+---+\r\n| a |\r| b |\n+---+\r\n|   |", 0},
      {"no ending at the end", "+---+\n| a |", 0},
      {"lines after a container's marks", "> +---+\r\n> | a |\n> +---+\r", 2},
      {"empty lines between", "+---+\n\n| a |\r\n\r\n+---+\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<StringSlice> given = LinesOf(c.Text, c.Skip);
    ExpectSameLines(given, RecordAndTakeBack(given));
  }
}

// Slices that stop short of their line's ending, or that hold an ending inside, are given back
// as they are: nothing is read from the text between the recorded lines.
TEST(GridTableStateTest, KeepsSlicesThatAreNotWholeLines) {
  constexpr std::string_view text = "| a |  \n| b\n|\n| c |\n";
  const std::vector<StringSlice> given = {
      StringSlice(text, 0, 4, NewLine::LineFeed),   // without its trailing spaces
      StringSlice(text, 8, 12, NewLine::LineFeed),  // "| b\n|": an ending inside
      StringSlice(text, 14, 18, NewLine::LineFeed),
  };
  ExpectSameLines(given, RecordAndTakeBack(given));
}

TEST(GridTableStateTest, LinesOfSeveralTextsKeepTheirOwn) {
  constexpr std::string_view first = "+---+\n| a |\n";
  constexpr std::string_view second = "| b |\n+---+\n";
  std::vector<StringSlice> given = LinesOf(first, 0);
  for (const StringSlice& line : LinesOf(second, 0)) given.push_back(line);
  given.push_back(LinesOf(first, 0)[1]);
  ExpectSameLines(given, RecordAndTakeBack(given));
}

TEST(GridTableStateTest, ReleasedLinesAreGone) {
  constexpr std::string_view text = "+---+\n| a |\n";
  GridTableState state;
  for (const StringSlice& line : LinesOf(text, 0)) state.AddLine(line);
  state.ReleaseLines();
  StringLineGroup taken;
  state.MoveLinesTo(taken);
  EXPECT_EQ(taken.Count(), 0);
}

}  // namespace
}  // namespace ZarodorTests
