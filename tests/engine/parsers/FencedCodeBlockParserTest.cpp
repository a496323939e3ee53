/*
 * Runs Markdown snippets with fenced code through the block phase and checks which lines open,
 * fill and close a fence, and what the resulting block records. The table of cases compares whole
 * trees in the compact text form. The later tests call ParseBlocks and read fields of the first
 * block, so the returned parse must stay alive while that block is used, because the parse owns
 * the document. Tests that replace the parser's hooks change a default parser list first and then
 * move it into ParseBlocks.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/parsers/FencedCodeBlockParser.h"
#include "engine/renderers/html/HtmlAttributes.h"
#include "engine/syntax/FencedCodeBlock.h"
#include "tests/engine/parsers/BlockTreeTestHelper.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;

using Renderers::Html::HtmlAttributes;
using Renderers::Html::HtmlAttributesExtensions;
using Syntax::FencedCodeBlock;
using Syntax::SourceSpan;

class FencedCodeStructureTest : public testing::TestWithParam<BlockCase> {};

TEST_P(FencedCodeStructureTest, BuildsTree) {
  // DumpBlocks parses without trivia. The text is streamed as well so that a failure shows the
  // source with its real line breaks.
  EXPECT_EQ(DumpBlocks(GetParam().Markdown), GetParam().Expected) << GetParam().Markdown;
}

// Expected trees hold a backslash and the letter n between lines, as LinesText joins them, hence
// the doubled backslashes. For the fence around an empty line and a line of two spaces, the result
// is an empty first line, the separator, then the two spaces. A fence without a closing run ends
// with its container or the text, and a run indented by four spaces neither opens nor closes one.
INSTANTIATE_TEST_SUITE_P(
    Fences, FencedCodeStructureTest,
    testing::Values(BlockCase{"```\na\n```", "fence`:a"}, BlockCase{"~~~\na\n~~~", "fence~:a"},
                    BlockCase{"``\na\n``", "p:``\\na\\n``"},
                    BlockCase{"````\na\n```\nb\n````", "fence`:a\\n```\\nb"},
                    BlockCase{"~~~\na\n```\n~~~~", "fence~:a\\n```"},
                    BlockCase{"```a`b\nc", "p:```a`b\\nc"},
                    BlockCase{"~~~a`b\nc\n~~~", "fence~a`b:c"},
                    BlockCase{"```\na\n    ```", "fence`:a\\n    ```"},
                    BlockCase{"```\na\n``` x", "fence`:a\\n``` x"},
                    BlockCase{"```\na\n```  ", "fence`:a"}, BlockCase{"```\na", "fence`:a"},
                    BlockCase{"```\n\n  \n```", "fence`:\\n  "},
                    BlockCase{"   ```\n   a\n   ```", "fence`:a"}, BlockCase{"    ```", "code:```"},
                    // Content loses as many spaces as the fence was indented, but no tabs.
                    BlockCase{"  ```\n  a\n    b\n c\n\td\n  ```", "fence`:a\\n  b\\nc\\n  d"},
                    BlockCase{"> ```\n> a\n\nb", "quote[fence`:a] p:b"},
                    BlockCase{"- ```\n  a\n\n  b\n  ```", "ul-[li[fence`:a\\n\\nb]]"},
                    BlockCase{"a\n```\nb\n```", "p:a fence`:b"}));

// Fence runs are counted several characters at a time: every length around those steps, with
// a closing run one shorter (content), equal and longer (both close), and a run cut by another
// character.
TEST(FencedCodeBlockParserTest, LongFenceRunsAreCountedExactly) {
  // Three is the shortest run that opens a fence; the table above shows two backticks staying a
  // paragraph.
  for (int length = 3; length <= 20; ++length) {
    SCOPED_TRACE(length);
    const std::string run(static_cast<std::size_t>(length), '`');
    const std::string shorter(static_cast<std::size_t>(length - 1), '`');
    // At length 3 the text is three backticks, then two as content, then four that close. The
    // closing count must therefore be 4, the run's own length and not the opening one.
    auto parse = ParseBlocks(run + "\n" + shorter + "\n" + run + "`\n");
    ASSERT_EQ(parse.Document->Count(), 1);
    auto* fenced = dynamic_cast<FencedCodeBlock*>((*parse.Document)[0]);
    ASSERT_NE(fenced, nullptr);
    EXPECT_EQ(fenced->OpeningFencedCharCount, length);
    EXPECT_EQ(fenced->ClosingFencedCharCount, length + 1);
    EXPECT_EQ(LinesText(*fenced), shorter);

    const std::string tildes(static_cast<std::size_t>(length), '~');
    // Tildes are needed here: a backtick fence may not have a backtick later on its opening line,
    // while a tilde fence may. The count must stop at the "a" and leave the second run to the info
    // word.
    auto cut = ParseBlocks(tildes + "a" + tildes + "\n" + tildes);
    auto* tilde = dynamic_cast<FencedCodeBlock*>((*cut.Document)[0]);
    ASSERT_NE(tilde, nullptr);
    EXPECT_EQ(tilde->OpeningFencedCharCount, length);
    EXPECT_EQ(tilde->ClosingFencedCharCount, length);
  }
}

TEST(FencedCodeBlockParserTest, FenceFieldsAndLanguageClass) {
  auto parse = ParseBlocks("  ````` js  x \\* &amp; y  \ncode\n```````\n");
  ASSERT_EQ(parse.Document->Count(), 1);
  auto* fenced = dynamic_cast<FencedCodeBlock*>((*parse.Document)[0]);
  ASSERT_NE(fenced, nullptr);
  EXPECT_EQ(fenced->FencedChar, '`');
  EXPECT_EQ(fenced->OpeningFencedCharCount, 5);
  EXPECT_EQ(fenced->ClosingFencedCharCount, 7);
  EXPECT_EQ(fenced->IndentCount, 2);
  EXPECT_EQ(fenced->Column(), 2);
  EXPECT_EQ(fenced->Info, "js");
  // The escape and the reference are decoded and the outer white space is dropped, but the inner
  // spaces stay.
  EXPECT_EQ(fenced->Arguments, "x * & y");
  EXPECT_FALSE(fenced->IsBreakable);
  // Both ends are inclusive offsets. The span begins at the first backtick, after the two spaces
  // of indent, and ends at the last of the seven closing ones, so the final line end at 39 is
  // outside.
  EXPECT_EQ(fenced->Span, SourceSpan(2, 38));
  auto* attributes = HtmlAttributesExtensions::TryGetAttributes(*fenced);
  ASSERT_NE(attributes, nullptr);
  ASSERT_NE(attributes->Classes, nullptr);
  // The class is built from the info word alone; the arguments add nothing to it.
  EXPECT_EQ(*attributes->Classes, HtmlAttributes::ClassList{"language-js"});
}

TEST(FencedCodeBlockParserTest, InfoWithEscapesAndNoArguments) {
  auto parse = ParseBlocks("~~~ a\\_b&lt;\n~~~");
  auto* fenced = dynamic_cast<FencedCodeBlock*>((*parse.Document)[0]);
  ASSERT_NE(fenced, nullptr);
  EXPECT_EQ(fenced->Info, "a_b<");
  EXPECT_EQ(fenced->Arguments, "");
  EXPECT_EQ(*HtmlAttributesExtensions::TryGetAttributes(*fenced)->Classes,
            HtmlAttributes::ClassList{"language-a_b<"});

  auto plain = ParseBlocks("```\n```");
  auto* bare = dynamic_cast<FencedCodeBlock*>((*plain.Document)[0]);
  ASSERT_NE(bare, nullptr);
  // With no info word, Info is set but empty, and no attributes are attached, so there is no bare
  // "language-" class.
  EXPECT_EQ(bare->Info, "");
  EXPECT_EQ(HtmlAttributesExtensions::TryGetAttributes(*bare), nullptr);
}

// The info word is scanned once; a word with white space other than space and tab, a
// multi-byte character, an escape or a reference goes through trimming and unescaping. Each
// row: the fence line, the info and the arguments, the same with and without trivia.
TEST(FencedCodeBlockParserTest, InfoWordsThatNeedTrimmingOrUnescaping) {
  struct InfoCase {
    std::string Fence;
    std::string Info;
    std::string Arguments;
  };
  const InfoCase cases[] = {
      {"```example", "example", ""},
      {"```` example ", "example", ""},
      {"```a b  c ", "a", "b  c"},
      {"```a\tb", "a", "b"},
      {"``` a\\_b", "a_b", ""},
      {"```a&amp;b x", "a&b", "x"},
      {"```a\fb", "a\fb", ""},
      // A space or line end that a reference gives ends the word; a form feed stays text.
      {"```a&#32;b c", "a", "b c"},
      {"~~~a&#xa;b", "a", "b"},
      {"```&#32;a&#9;", "a", ""},
      {"```a&#12;b", "a\fb", ""},
      {"```a\f", "a", ""},
      {"```a\xC2\xA0", "a", ""},
      {"```\xC2\xA0"
       "a",
       "a", ""},
      {"```\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9", ""},
      {"```a\xE2\x80\x83 b", "a", "b"},
      {"~~~a`b c`", "a`b", "c`"},
      {"```", "", ""},
      {"```   ", "", ""},
  };
  for (const bool trivia : {false, true}) {
    for (const InfoCase& row : cases) {
      SCOPED_TRACE(row.Fence + (trivia ? " (trivia)" : ""));
      // The closing line repeats the first three characters, which gives the right fence character
      // for both kinds. In the row with four backticks it is too short to close, so the block runs
      // to the end of the text; the info is unaffected.
      auto parse = ParseBlocks(row.Fence + "\nx\n" + row.Fence.substr(0, 3) + "\n", trivia);
      ASSERT_GE(parse.Document->Count(), 1);
      auto* fenced = dynamic_cast<FencedCodeBlock*>((*parse.Document)[0]);
      ASSERT_NE(fenced, nullptr);
      // Having a value is checked apart from the text, because an empty info and an unset one are
      // different results.
      ASSERT_TRUE(fenced->Info.has_value());
      EXPECT_EQ(*fenced->Info, row.Info);
      ASSERT_TRUE(fenced->Arguments.has_value());
      EXPECT_EQ(*fenced->Arguments, row.Arguments);
    }
  }
}

TEST(FencedCodeBlockParserTest, HooksRunInOrderAndMayRefuse) {
  auto parsers = DefaultBlockParsers();
  // Index 5 is the fenced code parser's place in DefaultBlockParsers; changing the order there
  // makes this cast give null.
  auto* fences = dynamic_cast<Parsers::FencedCodeBlockParser*>(parsers[5]);
  ASSERT_NE(fences, nullptr);
  std::string calls;
  fences->TryParseAttributes = [&calls](Parsers::BlockProcessor&, Helpers::StringSlice& line,
                                        Syntax::Block&) {
    calls += "attributes(" + line.ToString() + ")";
    // The slice is passed by reference, so the info hook that runs next sees "lang" instead of
    // "lang {x}".
    line.End -= 4;  // drop " {x}"
    return true;
  };
  fences->InfoParser = [&calls](Parsers::BlockProcessor&, Helpers::StringSlice& line,
                                Syntax::IFencedBlock& block, char) {
    calls += "info(" + line.ToString() + ")";
    block.Info = "set";
    // Returning false for "no" refuses the fence, and the line is then offered to the parsers that
    // follow.
    return line.ToString() != "no";
  };
  auto parse = ParseBlocks("```lang {x}\na\n```\n```no {x}\nb\n", false, std::move(parsers));
  // The hooks run once for each opening line, attributes first, and not for content or the closing
  // line.
  EXPECT_EQ(calls, "attributes(lang {x})info(lang)attributes(no {x})info(no)");
  // The refused line becomes a paragraph with its full text, including the " {x}" that the
  // attributes hook had cut from its slice, and "b" continues it.
  EXPECT_EQ(DumpDocument(*parse.Document), "fence`set:a p:```no {x}\\nb");
}

TEST(FencedCodeBlockParserTest, WithoutInfoParserTheInfoStaysUnset) {
  auto parsers = DefaultBlockParsers();
  dynamic_cast<Parsers::FencedCodeBlockParser*>(parsers[5])->InfoParser = nullptr;
  // The default info parser is what rejects a backtick after a backtick fence. Without it the same
  // opening line, a paragraph in the table above, starts a code block.
  auto parse = ParseBlocks("```a`b\nc\n```", false, std::move(parsers));
  auto* fenced = dynamic_cast<FencedCodeBlock*>((*parse.Document)[0]);
  ASSERT_NE(fenced, nullptr);
  EXPECT_FALSE(fenced->Info.has_value());
  EXPECT_EQ(LinesText(*fenced), "c");
}

TEST(FencedCodeBlockParserTest, InfoPrefix) {
  Parsers::FencedCodeBlockParser parser;
  ASSERT_TRUE(parser.InfoPrefix().has_value());
  EXPECT_EQ(*parser.InfoPrefix(), "language-");
  const auto* cache = parser.InfoPrefixCache();
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(cache->Get("cpp"), "language-cpp");
  parser.SetInfoPrefix(std::string("language-"));
  EXPECT_EQ(parser.InfoPrefixCache(), cache);  // the same value keeps the cache
  parser.SetInfoPrefix(std::nullopt);
  // Without a prefix there is nothing to cache, so callers must expect null here.
  EXPECT_EQ(parser.InfoPrefixCache(), nullptr);
}

}  // namespace
}  // namespace ZarodorTests
