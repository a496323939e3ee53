/*
 * Feeds short Markdown texts through the block parsers and checks what paragraphs turn into: plain
 * text, setext headings, or link reference definitions taken off their start. The table cases
 * compare the tree as one dumped string, which also shows which blocks cut a paragraph short. The
 * single tests after it read what that string leaves out, such as spans, line numbers, titles and
 * trivia. A test that needs a changed parser edits the default list first and then moves it into
 * ParseBlocks.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/parsers/ParagraphBlockParser.h"
#include "engine/syntax/HeadingBlock.h"
#include "engine/syntax/LinkReferenceDefinitionExtensions.h"
#include "engine/syntax/ParagraphBlock.h"
#include "tests/engine/parsers/BlockTreeTestHelper.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;

using Syntax::HeadingBlock;
using Syntax::LinkReferenceDefinition;
using Syntax::LinkReferenceDefinitionExtensions;
using Syntax::SourceSpan;

// Holds no state of its own; it gives the table below a suite name to bind to, with one test run
// per BlockCase.
class ParagraphStructureTest : public testing::TestWithParam<BlockCase> {};

TEST_P(ParagraphStructureTest, BuildsTree) {
  EXPECT_EQ(DumpBlocks(GetParam().Markdown), GetParam().Expected) << GetParam().Markdown;
}

// In the expected strings a line end within a block's text is written as a backslash and an n, so
// "p:a\\nb" is one paragraph of two lines and "p:a p:b" is two paragraphs. Children stand in
// brackets after their container, and "h1=" is a setext heading where "h1" is a '#' heading. Order
// counts too: the definition group follows a paragraph that keeps some text but precedes a
// heading. In "[a]: /u\n===" the definition uses up the whole paragraph, so no text is left to be
// a heading and the "===" becomes a paragraph.
INSTANTIATE_TEST_SUITE_P(
    Paragraphs, ParagraphStructureTest,
    testing::Values(
        BlockCase{"a\nb", "p:a\\nb"},
        // Leading spaces of every line and trailing spaces of the last one go at close.
        BlockCase{"  a  \n   b  ", "p:a  \\nb"}, BlockCase{"a\n\nb", "p:a p:b"},
        // A code-indented line never interrupts a paragraph.
        BlockCase{"a\n    b", "p:a\\nb"},
        // Setext underlines.
        BlockCase{"a\n===", "h1=:a"}, BlockCase{"a\n---", "h2=:a"},
        BlockCase{"a\nb\n=  ", "h1=:a\\nb"}, BlockCase{"  a  \n--", "h2=:a"},
        BlockCase{"a\n= = =", "p:a\\n= = ="}, BlockCase{"a\n    ===", "p:a\\n==="},
        BlockCase{"a\n=== x", "p:a\\n=== x"}, BlockCase{"a\n\n===", "p:a p:==="},
        BlockCase{"- a\n  ---", "ul-[li[h2=:a]]"},
        // Lazy lines of '=' inside a quote or list item are text.
        BlockCase{"> a\n===", "quote[p:a\\n===]"}, BlockCase{"- a\n===", "ul-[li[p:a\\n===]]"},
        BlockCase{"> a\n> ===", "quote[h1=:a]"},
        // Interruptions.
        BlockCase{"a\n# h", "p:a h1:h"}, BlockCase{"a\n> q", "p:a quote[p:q]"},
        BlockCase{"a\n```\nc\n```", "p:a fence`:c"}, BlockCase{"a\n***", "p:a hr"},
        BlockCase{"a\n- - -", "p:a hr"}, BlockCase{"a\n<div>", "p:a html5:<div>"},
        BlockCase{"a\n<custom>", "p:a\\n<custom>"}, BlockCase{"a\n- b", "p:a ul-[li[p:b]]"},
        BlockCase{"a\n-", "h2=:a"}, BlockCase{"a\n2. b", "p:a\\n2. b"},
        BlockCase{"a\n1. b", "p:a ol1.[li[p:b]]"},
        // Reference definitions are taken off the start of paragraphs.
        BlockCase{"[a]: /u\n[b]: /v", "defs{a,b}"}, BlockCase{"[a]: /u\nb", "p:b defs{a}"},
        BlockCase{"[a]: /u\n===", "p:=== defs{a}"}, BlockCase{"[a]: /u\nb\n===", "defs{a} h1=:b"},
        BlockCase{"[a]: /u 't' x", "p:[a]: /u 't' x"}, BlockCase{"b\n[a]: /u", "p:b\\n[a]: /u"},
        // A title line followed by more text stays with the paragraph.
        BlockCase{"[a]: /u\n\"t\" ok", "p:\"t\" ok defs{a}"},
        BlockCase{"[a]: /u  \n\"t\" ok", "p:\"t\" ok defs{a}"},
        BlockCase{"[a]: /u\r\n\"t\" ok\r\n", "p:\"t\" ok defs{a}"},
        BlockCase{"> [a]: /u\n> b", "quote[p:b] defs{a}"},
        // A label that closes on the first line without ':' after it settles the paragraph
        // before the definition parser; every other label goes to that parser.
        BlockCase{"[a](/u)", "p:[a](/u)"}, BlockCase{"[a\\]]: /u", "defs{a\\]}"},
        BlockCase{"[a\\]b](/u)", "p:[a\\]b](/u)"}, BlockCase{"[\\\\]: /u", "defs{\\\\}"},
        BlockCase{"[a [b]]: /u", "p:[a [b]]: /u"}, BlockCase{"[a\nb]: /u", "defs{a b}"},
        BlockCase{"[a]\n: /u", "p:[a]\\n: /u"}, BlockCase{"[a]:", "p:[a]:"},
        BlockCase{"[a] : /u", "p:[a] : /u"}, BlockCase{"[a]x\n[b]: /u", "p:[a]x\\n[b]: /u"},
        BlockCase{"[a\\x]: /u", "defs{a\\x}"}, BlockCase{"[]: /u", "p:[]: /u"},
        BlockCase{"[a]  ", "p:[a]"}));

TEST(ParagraphBlockParserTest, SetextHeadingRecordsUnderline) {
  auto parse = ParseBlocks("Title\n=====\n");
  ASSERT_EQ(parse.Document->Count(), 1);
  auto* heading = dynamic_cast<HeadingBlock*>((*parse.Document)[0]);
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->Level, 1);
  EXPECT_EQ(heading->HeaderCharCount, 5);
  EXPECT_TRUE(heading->IsSetext);
  // The underline character is not kept on a setext heading; Level alone tells '=' (1) from '-'
  // (2).
  EXPECT_EQ(heading->HeaderChar, '\0');
  // Span ends are inclusive and take in the underline: "Title" is 0 to 4, its line feed 5, and the
  // five '=' are 6 to 10.
  EXPECT_EQ(heading->Span, SourceSpan(0, 10));
  // The heading is credited to the paragraph parser, at index 7 of the default list, because it
  // grows out of an open paragraph.
  EXPECT_EQ(heading->Parser, (*parse.Parsers)[7]);
}

TEST(ParagraphBlockParserTest, SetextParsingCanBeOff) {
  auto parsers = DefaultBlockParsers();
  // The cast is unchecked, so index 7 must really hold the paragraph parser; if the default order
  // changes, this index and the one in the test above must follow.
  static_cast<Parsers::ParagraphBlockParser*>(parsers[7])->ParseSetexHeadings = false;
  auto parse = ParseBlocks("a\n===\nb\n---", false, std::move(parsers));
  // With underlines off, "---" stays text as well and does not become a thematic break, unlike the
  // "***" after a paragraph in the table.
  EXPECT_EQ(DumpDocument(*parse.Document), "p:a\\n===\\nb\\n---");
}

TEST(ParagraphBlockParserTest, DefinitionsAreResolvableAndFirstWins) {
  auto parse = ParseBlocks("[Foo]: /first 'one'\n[foo]: /second\n\n[bar]:\n  <>\n");
  const auto& document = *parse.Document;
  LinkReferenceDefinition* definition = nullptr;
  // Labels match without regard to case, so "FOO" could mean either definition; the asserts below
  // show that the earlier one answers.
  ASSERT_TRUE(LinkReferenceDefinitionExtensions::TryGetLinkReferenceDefinition(document, "FOO",
                                                                               definition));
  EXPECT_EQ(definition->Url, "/first");
  ASSERT_TRUE(definition->Title.has_value());
  EXPECT_EQ(*definition->Title, "one");

  // Here the destination stands on the line after the label, which still makes a complete
  // definition.
  ASSERT_TRUE(LinkReferenceDefinitionExtensions::TryGetLinkReferenceDefinition(document, "bar",
                                                                               definition));
  EXPECT_EQ(definition->Url, "");
  EXPECT_FALSE(definition->Title.has_value());

  // Both definitions of the label stay in the group; the paragraphs are gone.
  EXPECT_EQ(DumpDocument(document), "defs{Foo,foo,bar}");
}

TEST(ParagraphBlockParserTest, DefinitionPositionsAreSourcePositions) {
  auto parse = ParseBlocks("[a]: /u\n[bb]: /vv 't'\n");
  LinkReferenceDefinition* first = nullptr;
  LinkReferenceDefinition* second = nullptr;
  ASSERT_TRUE(LinkReferenceDefinitionExtensions::TryGetLinkReferenceDefinition(*parse.Document, "a",
                                                                               first));
  ASSERT_TRUE(LinkReferenceDefinitionExtensions::TryGetLinkReferenceDefinition(*parse.Document,
                                                                               "bb", second));
  EXPECT_EQ(first->Line(), 0);
  // Offsets count from the start of the source with inclusive ends: '[' is 0, 'a' is 1, "/u" is 5
  // to 6, and the line feed at 7 is left out.
  EXPECT_EQ(first->Span, SourceSpan(0, 6));
  EXPECT_EQ(first->LabelSpan, SourceSpan(1, 1));
  EXPECT_EQ(first->UrlSpan, SourceSpan(5, 6));
  EXPECT_TRUE(first->TitleSpan.IsEmpty());

  EXPECT_EQ(second->Line(), 1);
  // Both definitions come from one paragraph, yet this one is not counted from what remains after
  // the first is removed. Its '[' is at 8, "bb" at 9 to 10, "/vv" at 14 to 16, and the closing
  // quote of the title at 20.
  EXPECT_EQ(second->LabelSpan, SourceSpan(9, 10));
  EXPECT_EQ(second->UrlSpan, SourceSpan(14, 16));
  EXPECT_EQ(second->TitleSpan.End, 20);
  EXPECT_EQ(second->Span, SourceSpan(8, 20));
}

TEST(ParagraphBlockParserTest, ManyDefinitionsInOneParagraph) {
  std::string markdown;
  for (int i = 0; i < 2000; ++i) markdown += "[l" + std::to_string(i) + "]: /u" + "\n";
  markdown += "tail\n";
  auto parse = ParseBlocks(markdown);
  // The two children are the remaining paragraph, which comes first, and the definition group
  // behind it.
  ASSERT_EQ(parse.Document->Count(), 2);
  EXPECT_EQ(DumpBlock(*(*parse.Document)[0]), "p:tail");
  auto& group =
      LinkReferenceDefinitionExtensions::GetLinkReferenceDefinitions(*parse.Document, false);
  EXPECT_EQ(group.Count(), 2000);
  LinkReferenceDefinition* last = nullptr;
  ASSERT_TRUE(LinkReferenceDefinitionExtensions::TryGetLinkReferenceDefinition(*parse.Document,
                                                                               "l1999", last));
  // The line number is still that of the source after the 1999 definitions before it were taken
  // off the same paragraph.
  EXPECT_EQ(last->Line(), 1999);
}

TEST(ParagraphBlockParserTest, TriviaPlacesDefinitionsInTheTree) {
  auto parse = ParseBlocks("  [ a ]:  /u\n\nb\n", true);
  // The group is not a child: each definition stands where it was written.
  EXPECT_EQ(DumpDocument(*parse.Document), "def:a p:b");
  auto* definition = dynamic_cast<LinkReferenceDefinition*>((*parse.Document)[0]);
  ASSERT_NE(definition, nullptr);
  EXPECT_EQ(definition->TriviaBefore().ToString(), "  ");
  // The spaces inside the brackets survive only here; the dump above shows the label trimmed to
  // "a".
  EXPECT_EQ(definition->LabelWithTrivia().ToString(), " a ");
  const auto* trivia = definition->TryGetDerivedTrivia<LinkReferenceDefinition::TriviaProperties>();
  ASSERT_NE(trivia, nullptr);
  EXPECT_EQ(trivia->TriviaBeforeUrl.ToString(), "  ");
  EXPECT_EQ(trivia->UnescapedUrl.ToString(), "/u");
  LinkReferenceDefinition* found = nullptr;
  // Standing in the tree does not take a definition out of the lookup: both ways lead to the same
  // object.
  EXPECT_TRUE(LinkReferenceDefinitionExtensions::TryGetLinkReferenceDefinition(*parse.Document, "A",
                                                                               found));
  EXPECT_EQ(found, definition);
}

TEST(ParagraphBlockParserTest, LazyUnderlineLeavesDefinitionsToTheClose) {
  // The lazy "===" is text of the quoted paragraph, so the title runs on over it.
  auto parse = ParseBlocks("> [a]: /u\n> \"t\n===\n> u\"\n");
  // The definition takes the paragraph's whole text, which leaves the quote without children. Had
  // "===" counted as an underline, the text would have been settled after two lines, where the
  // title has no closing quote yet.
  EXPECT_EQ(DumpDocument(*parse.Document), "quote[] defs{a}");
  LinkReferenceDefinition* definition = nullptr;
  ASSERT_TRUE(LinkReferenceDefinitionExtensions::TryGetLinkReferenceDefinition(*parse.Document, "a",
                                                                               definition));
  ASSERT_TRUE(definition->Title.has_value());
  // The title keeps its line ends but not the '>' markers of the quoted lines.
  EXPECT_EQ(*definition->Title, "t\n===\nu");
}

TEST(ParagraphBlockParserTest, GetHeadingChar) {
  struct Case {
    const char* Line;
    char Expected;
    int Count;
  };
  // Trailing spaces and tabs are allowed but not counted, so "-- \t" gives 2, while a mix of
  // characters or a gap between them is refused.
  for (const Case& c : {Case{"===", '=', 3}, Case{"-- \t", '-', 2}, Case{"=-", '\0', 0},
                        Case{"= =", '\0', 0}, Case{"x", '\0', 0}, Case{"", '\0', 0}}) {
    Helpers::StringSlice line{std::string_view(c.Line)};
    int count = -1;
    EXPECT_EQ(Parsers::ParagraphBlockParser::GetHeadingChar(line, count), c.Expected) << c.Line;
    // The count is compared only when a character was found; the zeros in the other rows are not
    // checked.
    if (c.Expected != '\0') {
      EXPECT_EQ(count, c.Count) << c.Line;
    }
  }
}

}  // namespace
}  // namespace ZarodorTests
