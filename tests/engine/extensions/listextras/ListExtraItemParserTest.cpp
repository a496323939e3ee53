/*
 * Checks how lower-case Roman numerals become ordered list markers once the list extras extension
 * is on. Two tests drive the extension's Setup directly on a builder and look at the list parser's
 * item parsers; the last one parses whole documents through a built pipeline and looks at the
 * first block.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/MarkdownExtensions.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/listextras/ListExtraExtension.h"
#include "engine/extensions/listextras/ListExtraItemParser.h"
#include "engine/parsers/ListBlockParser.h"
#include "engine/parsers/MarkdownParser.h"
#include "engine/syntax/ListBlock.h"
#include "engine/syntax/MarkdownDocument.h"

namespace ZarodorTests {
namespace {

using Zarodor::MarkdownPipelineBuilder;
using Zarodor::Extensions::ListExtras::ListExtraExtension;
using Zarodor::Extensions::ListExtras::ListExtraItemParser;

// Setup runs twice on one builder, and the item parsers are then counted by type, so a second
// registration would show as 2.
TEST(ListExtraExtension, TheItemParserIsAddedOnceToTheListParser) {
  MarkdownPipelineBuilder builder;
  ListExtraExtension extension;
  extension.Setup(builder);
  extension.Setup(builder);
  auto* lists = builder.BlockParsers.Find<Zarodor::Parsers::ListBlockParser>();
  ASSERT_NE(lists, nullptr);
  int extras = 0;
  for (const auto& itemParser : lists->ItemParsers) {
    if (dynamic_cast<ListExtraItemParser*>(itemParser.get()) != nullptr) ++extras;
  }
  EXPECT_EQ(extras, 1);
}

TEST(ListExtraExtension, WithoutAListParserNothingHappens) {
  MarkdownPipelineBuilder builder;
  // A new builder comes with a list parser, so it has to be taken out before Setup meets the case
  // where Find gives null.
  builder.BlockParsers.Remove(builder.BlockParsers.Find<Zarodor::Parsers::ListBlockParser>());
  ListExtraExtension().Setup(builder);
  EXPECT_FALSE(builder.BlockParsers.Contains<Zarodor::Parsers::ListBlockParser>());
}

// A numeral of `tens` x's and then `tail`, as the marker of an item "a".
std::string LongNumeral(std::size_t tens, std::string_view tail) {
  // The parentheses choose the count-and-character constructor; braces would ask for a list of
  // characters.
  std::string line(tens, 'x');
  line += tail;
  line += ". a\n";
  return line;
}

// The largest start an ordered list takes is 999,999,999; a numeral worth more is text, and
// its value is summed without overflow however long it is.
TEST(ListExtraItemParser, ANumeralAboveTheLargestStartIsNoMarker) {
  MarkdownPipelineBuilder builder;
  Zarodor::MarkdownExtensions::Configure(builder, std::string_view("listextras"));
  auto pipeline = builder.Build();

  // 99,999,999 x's are worth 999,999,990, and "ix" adds 9, which lands exactly on 999,999,999.
  auto largest = Zarodor::Parsers::MarkdownParser::Parse(LongNumeral(99'999'999, "ix"), pipeline);
  ASSERT_EQ(largest->Count(), 1);
  auto* list = dynamic_cast<Zarodor::Syntax::ListBlock*>((*largest)[0]);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->OrderedStart.value_or(""), "999999999");

  // One more x in place of "ix" makes 100,000,000 tens, or 1,000,000,000, one above the limit, so
  // the first block is not a list.
  auto above = Zarodor::Parsers::MarkdownParser::Parse(LongNumeral(99'999'999, "x"), pipeline);
  ASSERT_EQ(above->Count(), 1);
  EXPECT_EQ(dynamic_cast<Zarodor::Syntax::ListBlock*>((*above)[0]), nullptr);
}

}  // namespace
}  // namespace ZarodorTests
