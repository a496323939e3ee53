/*
 * Checks how list markers, indentation and blank lines shape the block tree of a Markdown text.
 * The parameterized cases compare a one-line dump of the tree with the expected text: `ul` or `ol`
 * is followed by the bullet type and, for `ol`, the delimiter, then by `start=` or `loose` where
 * they apply, with the items in brackets and line breaks inside a block written as \n. The single
 * tests after them read what the dump leaves out, such as columns, spans and the digits as
 * written. The last ones add an item parser to ListBlockParser before it is used or initialized,
 * to check extension and the errors for bad registrations.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/helpers/Exceptions.h"
#include "engine/parsers/ListBlockParser.h"
#include "engine/parsers/NumberedListItemParser.h"
#include "engine/parsers/UnorderedListItemParser.h"
#include "engine/syntax/ListBlock.h"
#include "engine/syntax/ListItemBlock.h"
#include "tests/engine/parsers/BlockTreeTestHelper.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;

using Syntax::ListBlock;
using Syntax::ListItemBlock;
using Syntax::SourceSpan;

// Holds no state of its own: a case is just the Markdown and its expected dump, so a new case
// needs only a new BlockCase in the suite whose topic it fits.
class ListStructureTest : public testing::TestWithParam<BlockCase> {};

TEST_P(ListStructureTest, BuildsTree) {
  // The streamed Markdown appears only on failure, where it tells which input went wrong.
  EXPECT_EQ(DumpBlocks(GetParam().Markdown), GetParam().Expected) << GetParam().Markdown;
}

// A change of bullet character or delimiter begins a new list. A number may have nine digits, so
// the ten of `1234567890.` leave a paragraph, and leading zeros do not count in the start. Tabs
// advance to the next multiple of 4: in `1)\t\ta` the marker ends at column 2 and the content
// begins at 3, while the tabs reach 8; of the 5 columns left the code block takes 4, which leaves
// one space before `a`.
INSTANTIATE_TEST_SUITE_P(
    Markers, ListStructureTest,
    testing::Values(BlockCase{"- a\n- b", "ul-[li[p:a] li[p:b]]"}, BlockCase{"+ a", "ul+[li[p:a]]"},
                    BlockCase{"* a", "ul*[li[p:a]]"}, BlockCase{"-a", "p:-a"},
                    BlockCase{"- a\n+ b", "ul-[li[p:a]] ul+[li[p:b]]"},
                    BlockCase{"1. a\n2. b", "ol1.[li[p:a] li[p:b]]"},
                    BlockCase{"1. a\n1) b", "ol1.[li[p:a]] ol1)[li[p:b]]"},
                    BlockCase{"3) a", "ol1)start=3[li[p:a]]"},
                    BlockCase{"007. a", "ol1.start=7[li[p:a]]"},
                    BlockCase{"0. a", "ol1.start=0[li[p:a]]"},
                    BlockCase{"123456789. a", "ol1.start=123456789[li[p:a]]"},
                    BlockCase{"1234567890. a", "p:1234567890. a"}, BlockCase{"1.a", "p:1.a"},
                    BlockCase{"- a\n1. b", "ul-[li[p:a]] ol1.[li[p:b]]"},
                    // Markers read without the cursor's general step.
                    BlockCase{"12.\ta", "ol1.start=12[li[p:a]]"},
                    BlockCase{"1)\t\ta", "ol1)[li[code: a]]"}, BlockCase{"12", "p:12"},
                    BlockCase{"12.", "ol1.start=12[li[]]"}, BlockCase{"-\ta", "ul-[li[p:a]]"},
                    BlockCase{"\xC3\xA9 a", "p:\xC3\xA9 a"}, BlockCase{"_ _ _", "hr"},
                    BlockCase{"a\n_a", "p:a\\n_a"}));

// The content column decides what belongs to an item. In `-    a` four spaces put it at 5, so `b`
// indented by 5 joins the item; a fifth space puts it back at 2 and leaves 4 columns for a code
// block. In `- a\n - b\n  - c` the second item's content is at 3, so `- c` at column 2 is a
// sibling, not a child. `1000. a` has its content at 6: a line indented by 4 falls short of it,
// yet is too deep for a new marker, and so continues the paragraph.
INSTANTIATE_TEST_SUITE_P(
    Content, ListStructureTest,
    testing::Values(BlockCase{"- a\n  b", "ul-[li[p:a\\nb]]"},
                    BlockCase{"- a\nb", "ul-[li[p:a\\nb]]"},
                    BlockCase{"- a\n\n  b", "ul-loose[li[p:a p:b]]"},
                    BlockCase{"- a\n\nb", "ul-[li[p:a]] p:b"},
                    BlockCase{"1.  a\n\n    b", "ol1.loose[li[p:a p:b]]"},
                    // More than 4 spaces after the marker: the content is an indented code block.
                    BlockCase{"-     a", "ul-[li[code:a]]"},
                    BlockCase{"-    a\n\n     b", "ul-loose[li[p:a p:b]]"},
                    BlockCase{"- a\n\n      b", "ul-loose[li[p:a code:b]]"},
                    BlockCase{"-\t\ta", "ul-[li[code:  a]]"},
                    // Items that begin empty.
                    BlockCase{"-\n  a", "ul-[li[p:a]]"}, BlockCase{"-\n\n  a", "ul-[li[]] p:a"},
                    BlockCase{"-\n  a\n\n  b", "ul-loose[li[p:a p:b]]"},
                    BlockCase{"- a\n-\n- c", "ul-[li[p:a] li[] li[p:c]]"},
                    // Nesting.
                    BlockCase{"- a\n  - b\n- c", "ul-[li[p:a ul-[li[p:b]]] li[p:c]]"},
                    BlockCase{"- a\n  - b\n\n  c", "ul-loose[li[p:a ul-[li[p:b]] p:c]]"},
                    BlockCase{"- a\n - b\n  - c", "ul-[li[p:a] li[p:b] li[p:c]]"},
                    BlockCase{"1. - a\n   - b", "ol1.[li[ul-[li[p:a] li[p:b]]]]"},
                    BlockCase{"> - a\n> - b", "quote[ul-[li[p:a] li[p:b]]]"},
                    BlockCase{"- > a\n  > b", "ul-[li[quote[p:a\\nb]]]"},
                    // A number too wide for the previous item's content column.
                    BlockCase{"1000. a\n    1001. b", "ol1.start=1000[li[p:a\\n1001. b]]"}));

// Blank lines loosen a list when they lie between its items or between the direct children of one
// item, not when they trail the last item. Looseness is kept per list: in `- a\n  - b\n\n- c` the
// outer list is loose and the inner one stays tight. In the three-level cases the innermost
// content is at column 6, so `b` at 10 is still code, while `c` at 2 belongs to the outermost
// item.
INSTANTIATE_TEST_SUITE_P(
    Looseness, ListStructureTest,
    testing::Values(BlockCase{"- a\n\n- b", "ul-loose[li[p:a] li[p:b]]"},
                    BlockCase{"- a\n- b\n\n", "ul-[li[p:a] li[p:b]]"},
                    BlockCase{"- a\n- b\n\n\nc", "ul-[li[p:a] li[p:b]] p:c"},
                    BlockCase{"- a\n  ```\n\n  ```\n- b", "ul-[li[p:a fence`:] li[p:b]]"},
                    BlockCase{"- a\n  - b\n\n- c", "ul-loose[li[p:a ul-[li[p:b]]] li[p:c]]"},
                    // An empty item is set apart from the next by any number of blank lines.
                    BlockCase{"*\n\n\n* a", "ul*loose[li[] li[p:a]]"},
                    // A blank line inside a block separates nothing; one after it does.
                    BlockCase{"-     x\n\n      y\n- z", "ul-[li[code:x\\n\\ny] li[p:z]]"},
                    BlockCase{"-     x\n\n\n- z", "ul-loose[li[code:x] li[p:z]]"},
                    BlockCase{"- a\n\n      b\n\n      c", "ul-loose[li[p:a code:b\\n\\nc]]"},
                    BlockCase{"- <!--\n\n  -->\n  a", "ul-[li[html2:<!--\\n\\n--> p:a]]"},
                    // Also when it reaches the outer items as a nested list closes.
                    BlockCase{"- - -     a\n\n          b\n  c",
                              "ul-[li[ul-[li[ul-[li[code:a\\n\\nb]]]] p:c]]"},
                    BlockCase{"- - -     a\n\n\n  c", "ul-loose[li[ul-[li[ul-[li[code:a]]]] p:c]]"},
                    // A paragraph of definitions only leaves the tree, still set apart.
                    BlockCase{"- a\n\n  [x]: /u\n---", "ul-loose[li[p:a]] defs{x} hr"}));

// An open paragraph is interrupted only by an item with content and, if ordered, by the number 1;
// after a blank line `-` and `2. b` open lists too. A lone `-` under a paragraph is a heading
// underline instead, which is why the empty bullet is also tried with `*`. Inside an open fence a
// thematic break is plain text.
INSTANTIATE_TEST_SUITE_P(
    Interruptions, ListStructureTest,
    testing::Values(BlockCase{"a\n- b", "p:a ul-[li[p:b]]"}, BlockCase{"a\n-", "h2=:a"},
                    BlockCase{"a\n*", "p:a\\n*"}, BlockCase{"a\n2. b", "p:a\\n2. b"},
                    BlockCase{"a\n1. b", "p:a ol1.[li[p:b]]"},
                    // The closed paragraph is still the last block: an empty item is refused.
                    BlockCase{"a\n\n-", "p:a ul-[li[]]"}, BlockCase{"a\n\n- b", "p:a ul-[li[p:b]]"},
                    BlockCase{"a\n\n2. b", "p:a ol1.start=2[li[p:b]]"},
                    // A refused marker leaves the indentation as it found it.
                    BlockCase{">    a\n>    -", "quote[h2=:a]"},
                    // Thematic breaks end lists, even indented to the content.
                    BlockCase{"- a\n* * *", "ul-[li[p:a]] hr"},
                    BlockCase{"- a\n  * * *", "ul-[li[p:a hr]]"},
                    BlockCase{"- ```\n  * * *\n  ```", "ul-[li[fence`:* * *]]"}));

TEST(ListBlockParserTest, ItemAndListFields) {
  auto parse = ParseBlocks("  3. a\n  4. b\n");
  // The count is asserted, not just expected, because the next line indexes the document.
  ASSERT_EQ(parse.Document->Count(), 1);
  auto* list = dynamic_cast<ListBlock*>((*parse.Document)[0]);
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->IsOrdered);
  EXPECT_EQ(list->BulletType, '1');
  EXPECT_EQ(list->OrderedDelimiter, '.');
  EXPECT_EQ(list->OrderedStart, "3");
  EXPECT_EQ(list->DefaultOrderedStart, "1");
  EXPECT_EQ(list->Column(), 2);
  ASSERT_EQ(list->Count(), 2);
  auto* second = dynamic_cast<ListItemBlock*>((*list)[1]);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Order, 4);
  // The width is counted from the start of the line, not from the marker: 2 columns of
  // indentation, 2 for `4.` and 1 space give 5.
  EXPECT_EQ(second->ColumnWidth, 5);
  EXPECT_EQ(second->Column(), 2);
  // Offsets run over the whole text and the end is inclusive: the first line takes 0 to 6 with its
  // line break, `4` is at 9 after two spaces, and `b` is at 12.
  EXPECT_EQ(second->Span, SourceSpan(9, 12));

  auto bullet = ParseBlocks("-\n");
  auto* item = dynamic_cast<ListItemBlock*>((*dynamic_cast<ListBlock*>((*bullet.Document)[0]))[0]);
  ASSERT_NE(item, nullptr);
  // The negative sign sets apart an item that begins empty; `- a` would have its content at column
  // 2.
  EXPECT_EQ(item->ColumnWidth, -2);
  EXPECT_EQ(item->Order, 0);
}

TEST(ListBlockParserTest, SourceBulletKeepsTheDigitsAsWritten) {
  auto parse = ParseBlocks("007. a\n", true);
  auto* list = dynamic_cast<ListBlock*>((*parse.Document)[0]);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->OrderedStart, "7");
  auto* item = dynamic_cast<ListItemBlock*>((*list)[0]);
  ASSERT_NE(item, nullptr);
  // The source slice keeps the zeros, while OrderedStart and Order hold the normalized 7.
  EXPECT_EQ(item->SourceBullet().ToString(), "007");
  EXPECT_EQ(item->Order, 7);
}

// Blank lines occur both inside an item and between two items, so neither place may leave a marker
// in the dumped tree or in the list's count.
TEST(ListBlockParserTest, BlankLineMarkersAreRemovedWhenTheListCloses) {
  auto parse = ParseBlocks("- a\n\n\n  b\n\n- c\n");
  EXPECT_EQ(DumpDocument(*parse.Document), "ul-loose[li[p:a p:b] li[p:c]]");
  auto* list = static_cast<ListBlock*>((*parse.Document)[0]);
  EXPECT_EQ(list->CountAllBlankLines, 0);
}

// An item parser for the letter 'x' followed by ')'.
class LetterItemParser : public Parsers::OrderedListItemParser {
 public:
  // Takes the characters from the test so that the same class can serve as a valid parser, one
  // with no characters and one that clashes.
  explicit LetterItemParser(std::vector<char32_t> characters) {
    OpeningCharacters = std::move(characters);
  }
  // Ignores the character it was opened with and reports the bullet type `x` regardless. The
  // result is already overwritten when the delimiter fails, so only the return value tells whether
  // there is an item.
  bool TryParse(Parsers::BlockProcessor& state, char, Parsers::ListInfo& result) override {
    result = Parsers::ListInfo('x');
    // The cursor must leave the letter first, as the delimiter is read from the current position.
    state.NextChar();
    return TryParseDelimiter(state, result.OrderedDelimiter);
  }
};

TEST(ListBlockParserTest, ExtraItemParsersPlugIn) {
  auto parsers = DefaultBlockParsers();
  // The list parser is found by its position, and the static_cast does not check it: a change in
  // the order of the default parsers must be followed here.
  static_cast<Parsers::ListBlockParser*>(parsers[3])
      ->ItemParsers.Add(std::make_unique<LetterItemParser>(std::vector<char32_t>{U'x'}));
  auto parse = ParseBlocks("x) a\nx) b\n", false, std::move(parsers));
  EXPECT_EQ(DumpDocument(*parse.Document), "olx)[li[p:a] li[p:b]]");
}

TEST(ListBlockParserTest, InitializeRejectsBadItemParsers) {
  Parsers::ListBlockParser withoutCharacters;
  withoutCharacters.ItemParsers.Add(std::make_unique<LetterItemParser>(std::vector<char32_t>{}));
  try {
    withoutCharacters.Initialize();
    // FAIL returns from the test, so the duplicate case below runs only if this one threw.
    FAIL() << "no error";
  } catch (const Helpers::InvalidOperationException& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("cannot have OpeningCharacters to null. It must define a list of "
                           "valid opening characters"),
              std::string::npos)
        << message;
    // Only the text before the type name is compared, which leaves the spelling of the name open.
    EXPECT_NE(message.find("The list item parser of type ["), std::string::npos) << message;
  }

  // A single parser is added, yet `*` counts as a duplicate, because a new ListBlockParser already
  // has an item parser for it.
  Parsers::ListBlockParser duplicate;
  duplicate.ItemParsers.Add(std::make_unique<LetterItemParser>(std::vector<char32_t>{U'*'}));
  try {
    duplicate.Initialize();
    FAIL() << "no error";
  } catch (const Helpers::InvalidOperationException& error) {
    EXPECT_STREQ(error.what(),
                 "A list item parser with the same opening character `*` is already registered");
  }
}

}  // namespace
}  // namespace ZarodorTests
