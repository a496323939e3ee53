/*
 * Checks how a text is cut into lines and how its length is limited. A reader moves a position
 * through the text, and each ReadLine returns a slice that views the source, without the line
 * ending but with its kind recorded; a slice with a null text marks the end. The length check
 * stands apart from reading and takes a bare number.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/helpers/Exceptions.h"
#include "engine/helpers/LineReader.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;
using namespace Zarodor::Helpers;

struct Line {
  std::string text;
  NewLine newLine;
  bool operator==(const Line&) const = default;
};

// Collects the lines as copies, so the result can be compared after the reader is gone.
std::vector<Line> ReadAll(std::string_view text) {
  LineReader reader(text);
  std::vector<Line> lines;
  for (;;) {
    StringSlice slice = reader.ReadLine();
    // The end is told by the null pointer, not by emptiness: a blank line is also empty but has a
    // text.
    if (slice.Text.data() == nullptr) break;
    lines.push_back({slice.ToString(), slice.NewLine});
    // A reader that never reached its end would otherwise loop forever.
    if (lines.size() > 1000) break;
  }
  return lines;
}

TEST(LineReader, SplitsOnEveryKindOfEnding) {
  struct Case {
    std::string text;
    std::vector<Line> lines;
  };
  // "\r\n" counts as one ending, but "\n\r" as two with an empty line between. An ending at the
  // very end adds no empty last line, so "a\n\n" gives two lines. In the last case 0x8D differs
  // from '\r' by its top bit alone, and the three bytes after it are U+2028, which does not split
  // lines either.
  const Case cases[] = {
      {"a\r\nb\rc\n",
       {{"a", NewLine::CarriageReturnLineFeed},
        {"b", NewLine::CarriageReturn},
        {"c", NewLine::LineFeed}}},
      {"a\n\n", {{"a", NewLine::LineFeed}, {"", NewLine::LineFeed}}},
      {"", {}},
      {"\r", {{"", NewLine::CarriageReturn}}},
      {"x", {{"x", NewLine::None}}},
      {"a\r\r\n", {{"a", NewLine::CarriageReturn}, {"", NewLine::CarriageReturnLineFeed}}},
      {"a\n\rb", {{"a", NewLine::LineFeed}, {"", NewLine::CarriageReturn}, {"b", NewLine::None}}},
      // Endings after 16-byte stretches and right at their borders.
      {std::string(15, 'x') + "\n" + std::string(16, 'y') + "\r\n" + std::string(40, 'z'),
       {{std::string(15, 'x'), NewLine::LineFeed},
        {std::string(16, 'y'), NewLine::CarriageReturnLineFeed},
        {std::string(40, 'z'), NewLine::None}}},
      {std::string(31, 'x') + "\r", {{std::string(31, 'x'), NewLine::CarriageReturn}}},
      // Bytes at or above 0x80 are never taken for endings.
      {"\xC2\x8D\xE2\x80\xA8\n", {{"\xC2\x8D\xE2\x80\xA8", NewLine::LineFeed}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadAll(c.text), c.lines) << c.text;
  }
}

TEST(LineReader, LinesAreViewsIntoTheText) {
  const std::string text = "ab\ncd";
  LineReader reader(text);
  StringSlice first = reader.ReadLine();
  EXPECT_EQ(first.Text.data(), text.data());
  EXPECT_EQ(first.Start, 0);
  EXPECT_EQ(first.End, 1);
  // The slice ends at index 1, before the '\n' at 2, and the position is already past that ending.
  EXPECT_EQ(reader.Position, 3);
  StringSlice second = reader.ReadLine();
  EXPECT_EQ(second.Start, 3);
  EXPECT_EQ(second.End, 4);
  // The last line has no ending, and the position jumps to INT_MAX to mark that nothing is left.
  EXPECT_EQ(reader.Position, INT_MAX);
}

// Reading past the end is allowed and keeps giving the same slice.
TEST(LineReader, EndSliceRepeats) {
  LineReader reader("x");
  StringSlice line = reader.ReadLine();
  EXPECT_EQ(line.ToString(), "x");
  EXPECT_EQ(line.NewLine, NewLine::None);
  for (int i = 0; i < 2; ++i) {
    StringSlice end = reader.ReadLine();
    EXPECT_EQ(end.Text.data(), nullptr);
    EXPECT_EQ(end.Start, INT_MAX);
    EXPECT_EQ(end.End, 0);
    EXPECT_EQ(end.NewLine, NewLine::None);
  }
  LineReader empty("");
  StringSlice end = empty.ReadLine();
  EXPECT_EQ(end.Text.data(), nullptr);
  // An empty text ends on the first read, while the position is still 0, so the start differs from
  // the INT_MAX seen above. Both slices are empty, as the start lies after the end.
  EXPECT_EQ(end.Start, 0);
  EXPECT_EQ(end.End, -1);
}

}  // namespace
}  // namespace ZarodorTests

namespace ZarodorTests {
namespace {

using Zarodor::Helpers::LineReader;

// The engine's offsets are signed 32-bit: a text of 2 GiB or more is refused by its length,
// with an error that names the limit.
TEST(LineReaderTest, TextsOf2GiBOrMoreAreRefusedByTheirLength) {
  EXPECT_EQ(LineReader::MaxTextLength, 2147483647u);
  // The check needs just the number, so the limits can be tried without allocating such texts.
  for (std::size_t length : {std::size_t{0}, std::size_t{1}, LineReader::MaxTextLength}) {
    EXPECT_NO_THROW(LineReader::CheckTextLength(length)) << length;
  }
  // 1 << 32 would be 0 if cut to 32 bits, and SIZE_MAX would be -1, so a check made after
  // narrowing would let them through.
  for (std::size_t length : {LineReader::MaxTextLength + 1, std::size_t{1} << 32, SIZE_MAX}) {
    SCOPED_TRACE(length);
    // Caught by hand because the message is compared as well as the type.
    try {
      LineReader::CheckTextLength(length);
      ADD_FAILURE() << "no error";
    } catch (const Zarodor::Helpers::ArgumentOutOfRangeException& error) {
      EXPECT_EQ(std::string(error.what()),
                "The text is too large: texts of 2 GiB (2147483648 bytes) or more are not "
                "supported. (Parameter 'text')");
    }
  }
}

}  // namespace
}  // namespace ZarodorTests
