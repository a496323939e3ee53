/*
 * Exercises the string writer as a growing buffer, as a streaming sink and through its TextWriter
 * base. In keeping mode the text gathers in a buffer that grows as needed; once StreamTo gets a
 * callback, a full buffer or a Flush hands the text over and the buffer is used again. Later
 * expectations in a test build on the state left by earlier calls, so the order of statements
 * matters. A minimal TextWriter subclass shows what the base supplies, and the last tests insert
 * into text already written.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/helpers/Exceptions.h"
#include "engine/helpers/FastStringWriter.h"
#include "engine/helpers/TextWriter.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;
using namespace Zarodor::Helpers;

// Before SetNewLine is called, a line ends in "\n" even though NewLine() reports "\r\n". Setting
// null makes the reported text the one that is written, and a later change leaves the endings
// already in the buffer alone.
TEST(FastStringWriterTest, LineEndings) {
  FastStringWriter writer;
  EXPECT_EQ(writer.NewLine(), "\r\n");  // the base writer's own text
  writer.WriteLine("a");
  EXPECT_EQ(writer.ToString(), "a\n");
  writer.SetNewLine(nullptr);
  EXPECT_EQ(writer.NewLine(), "\r\n");
  writer.WriteLine();
  EXPECT_EQ(writer.ToString(), "a\n\r\n");
  writer.SetNewLine("\n");
  writer.WriteLine('b');
  EXPECT_EQ(writer.NewLine(), "\n");
  EXPECT_EQ(writer.ToString(), "a\n\r\nb\n");
}

// A full buffer grows to the larger of twice its capacity and the length needed. The 1025th single
// character takes 1024 to 2048, while 5000 characters written to an empty writer exceed 2048 and
// give exactly 5000.
TEST(FastStringWriterTest, GrowthRule) {
  FastStringWriter singles;
  EXPECT_EQ(singles.Capacity(), 1024u);
  for (int i = 0; i < 1025; i++) singles.Write(static_cast<char>('a' + i % 26));
  EXPECT_EQ(singles.Capacity(), 2048u);
  EXPECT_EQ(singles.Length(), 1025u);
  EXPECT_EQ(singles.View().substr(0, 3), "abc");
  // The last index is 1024, and 1024 % 26 is 10, so this is 'k', the character that made the
  // buffer grow.
  EXPECT_EQ(singles.View().back(), static_cast<char>('a' + 1024 % 26));

  FastStringWriter large;
  large.Write(std::string(5000, 'x'));
  EXPECT_EQ(large.Capacity(), 5000u);
  large.Write('y');  // full: doubles
  EXPECT_EQ(large.Capacity(), 10000u);
  EXPECT_EQ(large.ToString(), std::string(5000, 'x') + "y");
}

TEST(FastStringWriterTest, StreamsWhenTheBufferIsFull) {
  // The callback captures both by reference, so they are declared before the writer and outlive
  // it.
  std::string handedOver;
  int handOvers = 0;
  FastStringWriter writer;
  writer.StreamTo(
      [&](std::string_view text) {
        handedOver += text;
        ++handOvers;
      },
      1024);
  std::string expected;
  for (int i = 0; i < 3000; i++) {
    const char c = static_cast<char>('a' + i % 26);
    writer.Write(c);
    expected += c;
  }
  EXPECT_EQ(writer.Capacity(), 1024u);  // reused, never grown
  EXPECT_EQ(handOvers, 2);
  // The 1025th and the 2049th character find the buffer full and hand over 1024 each, which leaves
  // 952.
  EXPECT_EQ(writer.Length(), 3000u - 2048u);

  // A write longer than the whole buffer grows it once, after handing over what was there.
  writer.Write(std::string(5000, 'x'));
  expected += std::string(5000, 'x');
  // The third hand-over carries the 952 waiting characters. The 5000 new ones stay buffered until
  // Flush, which makes the fourth.
  EXPECT_EQ(handOvers, 3);
  writer.Flush();
  EXPECT_EQ(handOvers, 4);
  EXPECT_EQ(writer.Length(), 0u);
  writer.Flush();  // nothing buffered: nothing handed over
  EXPECT_EQ(handOvers, 4);
  EXPECT_EQ(handedOver, expected);

  // A null callback returns the writer to keeping its text, so the Flush below leaves "kept" in
  // place.
  writer.StreamTo(nullptr);
  writer.Write(std::string_view("kept"));
  writer.Flush();
  EXPECT_EQ(writer.ToString(), "kept");
  EXPECT_EQ(handOvers, 4);
}

// TryClaim returns a pointer to free room in the buffer, or null, and AdvanceTo commits what was
// written there by taking the new end. With 1000 of 1024 characters used, 24 can be claimed and 25
// cannot.
TEST(FastStringWriterTest, DirectWritesNeverFlushOrGrow) {
  int handOvers = 0;
  FastStringWriter writer;
  writer.StreamTo([&](std::string_view) { ++handOvers; }, 1024);
  writer.Write(std::string(1000, 'a'));
  EXPECT_EQ(writer.TryClaim(25), nullptr);  // would need a flush
  char* out = writer.TryClaim(24);
  ASSERT_NE(out, nullptr);
  out[0] = 'b';
  out[1] = 'c';
  // Two of the 24 claimed characters are committed: the end follows the pointer, not the size
  // claimed.
  writer.AdvanceTo(out + 2);
  EXPECT_EQ(handOvers, 0);
  EXPECT_EQ(writer.Capacity(), 1024u);
  EXPECT_EQ(writer.View(), std::string(1000, 'a') + "bc");

  FastStringWriter kept;
  EXPECT_EQ(kept.TryClaim(1025), nullptr);  // would need a larger buffer
  EXPECT_EQ(kept.Capacity(), 1024u);
  char* start = kept.TryClaim(1024);
  ASSERT_NE(start, nullptr);
  // Giving back the start pointer leaves the length at 0, so the next Write lands at the same
  // place.
  kept.AdvanceTo(start);  // nothing written
  kept.Write('x');
  EXPECT_EQ(kept.ToString(), "x");
}

TEST(FastStringWriterTest, ResetKeepsBufferAndLineEnding) {
  FastStringWriter writer;
  writer.SetNewLine("<br>");
  writer.Write(std::string(3000, 'z'));
  writer.Reset();
  EXPECT_EQ(writer.ToString(), "");
  // 3000 is more than twice the initial 1024, so the buffer had grown to the exact length, and
  // Reset drops the text without shrinking it.
  EXPECT_EQ(writer.Capacity(), 3000u);
  writer.WriteLine("q");
  EXPECT_EQ(writer.ToString(), "q<br>");
}

TEST(FastStringWriterTest, WriteRangeOfBuffer) {
  FastStringWriter writer;
  const char chars[] = {'a', 'b', 'c', 'd'};
  writer.Write(std::span<const char>(chars), 1, 2);
  writer.Write(std::span<const char>(), 0, 5000);  // a null buffer writes nothing
  EXPECT_EQ(writer.ToString(), "bc");

  // Room is made before the range is checked, so a bad call can leave a grown buffer.
  EXPECT_THROW(writer.Write(std::span<const char>(chars), 1, 2000), ArgumentOutOfRangeException);
  // The 2 characters held and the 2000 asked for need 2002, and doubling gives 2048. The earlier
  // null write with a count of 5000 made no room at all, or the capacity would be larger here.
  EXPECT_EQ(writer.Capacity(), 2048u);
  EXPECT_THROW(writer.Write(std::span<const char>(chars), -1, 1), ArgumentOutOfRangeException);
  // Start 3 plus count 2 ends at 5, past the 4 characters available.
  EXPECT_THROW(writer.Write(std::span<const char>(chars), 3, 2), ArgumentOutOfRangeException);
  EXPECT_EQ(writer.ToString(), "bc");
}

TEST(FastStringWriterTest, WorksThroughTheBaseWriter) {
  FastStringWriter writer;
  TextWriter& base = writer;
  base.Write('<');
  base.Write(std::string_view("p"));
  // The line ends in "\n" here too, so the call through the base reference reaches the writer's
  // own line ending and not the "\r\n" of the base.
  base.WriteLine(std::string_view(">"));
  base.Flush();
  base.Close();
  EXPECT_EQ(base.ToString(), "<p>\n");
}

// A caller's writer that only implements the required operation.
class CharByCharWriter final : public TextWriter {
 public:
  // This override would hide the other Write overloads of the base; the using-declaration below
  // keeps them callable on this type.
  void Write(char value) override { text += value; }
  using TextWriter::Write;
  std::string text;
};

TEST(TextWriterTest, DefaultsAreBuiltOnWriteChar) {
  CharByCharWriter writer;
  TextWriter& base = writer;
  base.Write(std::string_view("ab"));
  base.WriteLine();
  base.WriteLine('c');
  base.SetNewLine("|");
  base.WriteLine(std::string_view("d"));
  const char chars[] = {'x', 'y', 'z'};
  base.Write(std::span<const char>(chars), 2, 1);
  // Start 2 plus count 2 passes the 3 characters. The call throws before it writes anything, as
  // the text below ends in a single "z".
  EXPECT_THROW(base.Write(std::span<const char>(chars), 2, 2), ArgumentOutOfRangeException);
  EXPECT_EQ(writer.text, "ab\r\nc\r\nd|z");
  EXPECT_EQ(base.ToString(), "");  // this writer keeps no text of its own
}

// Texts of every length around the short copies (overlapping words, bytes, a call beyond),
// after every offset, so each copy path writes exactly its bytes.
TEST(FastStringWriterTest, WritesOfEveryShortLength) {
  std::string source;
  for (int i = 0; i < 40; ++i) source += static_cast<char>('a' + i % 26);
  for (std::size_t before = 0; before < 9; ++before) {
    for (std::size_t length = 0; length <= source.size(); ++length) {
      FastStringWriter writer;
      const std::string prefix(before, '.');
      writer.Write(std::string_view(prefix));
      writer.Write(std::string_view(source).substr(0, length));
      // The mark must land directly after the text, so a copy that leaves the end too far on or
      // too far back shows up in the comparison.
      writer.Write('|');
      EXPECT_EQ(writer.ToString(), prefix + source.substr(0, length) + "|") << before << length;
    }
  }
}

// Offsets count in the text as it was before the call and are given in rising order; texts at one
// offset keep their list order. For "xyz" with "1" and "2" at 1 and "345" at 2, the pieces are x,
// 12, y, 345, z.
TEST(FastStringWriterTest, InsertPutsTextsAtTheirOffsets) {
  struct Case {
    std::string_view Text;
    std::vector<FastStringWriter::Insertion> Insertions;
    std::string_view Expected;
  };
  const Case cases[] = {
      {"", {{0, "a"}}, "a"},
      {"xyz", {{0, "<"}, {3, ">"}}, "<xyz>"},
      {"xyz", {{1, "1"}, {1, "2"}, {2, ""}, {2, "345"}}, "x12y345z"},
      {"xyz", {{0, ""}, {3, ""}}, "xyz"},
  };
  for (const Case& c : cases) {
    FastStringWriter writer;
    writer.Write(c.Text);
    writer.Insert(c.Insertions);
    EXPECT_EQ(writer.ToString(), c.Expected) << c.Text;
  }

  // More text than the buffer holds: it grows once, and writing goes on after the insertions.
  FastStringWriter writer;
  const std::string text(1000, 'x');
  writer.Write(text);
  const std::string inserted(3000, 'i');
  const FastStringWriter::Insertion insertions[] = {{10, inserted}, {990, "j"}};
  // The result takes 1000 + 3000 + 1 = 4001 characters, more than twice the initial 1024.
  writer.Insert(insertions);
  writer.Write('!');
  EXPECT_EQ(writer.ToString(),
            text.substr(0, 10) + inserted + text.substr(10, 980) + "j" + text.substr(990) + "!");
}

TEST(FastStringWriterTest, InsertNeedsTheWholeText) {
  FastStringWriter writer;
  EXPECT_TRUE(writer.KeepsText());
  writer.StreamTo([](std::string_view) {}, 64);
  EXPECT_FALSE(writer.KeepsText());
  writer.Write("ab");
  const FastStringWriter::Insertion insertion{1, "x"};
  // Offset 1 lies inside "ab", and those characters are still buffered, so the refusal comes from
  // the streaming mode alone.
  EXPECT_THROW(writer.Insert({&insertion, 1}), InvalidOperationException);
}

}  // namespace
}  // namespace ZarodorTests
