/*
 * Checks attribute groups such as "{#id .class name=value}" from the bare scanner up to whole
 * documents. The scanner is run on slices directly, with and without a memo of earlier failed
 * scans, and both ways must give the same answers. Later tests go through a pipeline and look at
 * the attributes attached to the blocks: groups on a heading line, and groups alone on a line that
 * pass to the block after them. One helper writes an attribute set as a short string, so a single
 * comparison covers the id, classes and properties together.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/MarkdownExtensions.h"
#include "engine/MarkdownPipeline.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/genericattributes/GenericAttributesExtension.h"
#include "engine/extensions/genericattributes/GenericAttributesParser.h"
#include "engine/parsers/FencedCodeBlockParser.h"
#include "engine/parsers/HeadingBlockParser.h"
#include "engine/parsers/MarkdownParser.h"
#include "engine/parsers/ParagraphBlockParser.h"
#include "engine/renderers/html/HtmlAttributes.h"
#include "engine/syntax/HeadingBlock.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/QuoteBlock.h"
#include "tests/engine/extensions/ExtensionTestPipelines.h"

namespace ZarodorTests {
namespace {

using Zarodor::Extensions::GenericAttributes::AttributeScanMemo;
using Zarodor::Extensions::GenericAttributes::GenericAttributesExtension;
using Zarodor::Extensions::GenericAttributes::GenericAttributesParser;
using Zarodor::Extensions::GenericAttributes::GroupPlace;
using Zarodor::Helpers::StringSlice;
using Zarodor::Renderers::Html::HtmlAttributes;
using Zarodor::Renderers::Html::HtmlAttributesExtensions;

struct GroupCase {
  std::string_view Text;    // a group at offset 1 (offset 0 is a space)
  int End;                  // offset after the group, or -1 when it does not parse
  std::string_view Expect;  // the set as "id|classes|name=value name", when it parses
};

// Each class and property is followed by a space, and a property without a value is written as its
// bare name. For example, "{k='v'x=1}" gives "||k=v x=1 ", with the id and class parts empty.
std::string Describe(const HtmlAttributes& attributes) {
  std::string text = attributes.Id.value_or("");
  text += '|';
  if (attributes.Classes) {
    for (const auto& name : *attributes.Classes) text += name + (name.empty() ? "" : " ");
  }
  text += '|';
  if (attributes.Properties) {
    for (const auto& [name, value] : *attributes.Properties) {
      text += name + (value ? "=" + *value : "") + " ";
    }
  }
  return text;
}

// The rows record the merging rules as well as the syntax. A second id replaces the first, a
// repeated class is kept twice, a quoted value may contain a closing brace, and spaces around the
// equals sign are dropped. A line feed between items makes the group fail.
const GroupCase GroupCases[] = {
    {" {#a}", 5, "a||"},
    {" {#one #two .x .x}", 18, "two|x x |"},
    {" {.a.b}", 7, "|a.b |"},
    {" {#x#y}", 7, "x#y||"},
    {" {a b=1}", 8, "||a b=1 "},
    {" {a .c}", 7, "|c |a "},
    {" {k='v'x=1}", 11, "||k=v x=1 "},
    {" {title=\"a } b\"}", 16, "||title=a } b "},
    {" {k = v }", 9, "||k=v "},
    {" {a=1}tail", 6, "||a=1 "},
    {" {a}tail", -1, ""},  // bare names alone are no attributes
    {" {Object}", -1, ""},
    {" { type a }", -1, ""},
    {" {}", -1, ""},
    {" {#}", -1, ""},
    {" {.}", -1, ""},
    {"{{.x}}", -1, ""},  // the brace at offset 1 follows another
    {" {a 1}", -1, ""},
    {" {a\n.b}", -1, ""},
    {" {k=\"v}", -1, ""},
    {" {k=v", -1, ""},
    {" {k=}", -1, ""},
    {" {#a", -1, ""},
    {" {", -1, ""},
    {" {!}", -1, ""},
};

TEST(GenericAttributesParser, TryParseReadsTheGroupOrLeavesEverything) {
  for (const GroupCase& c : GroupCases) {
    // Each row runs with and without a memo, since passing one may save work but must not change
    // the result.
    for (const bool withMemo : {false, true}) {
      StringSlice slice(c.Text);
      // The slice begins at the brace but still holds the character before it. The scanner looks
      // back at that character, which is why "{{.x}}" is refused at offset 1.
      slice.Start = 1;
      HtmlAttributes attributes;
      AttributeScanMemo memo;
      // The memo is reset before the first scan of a text, as what it remembers holds for one leaf
      // only.
      memo.ResetForLeaf();
      const bool parsed =
          GenericAttributesParser::TryParse(slice, attributes, withMemo ? &memo : nullptr);
      EXPECT_EQ(parsed, c.End >= 0) << c.Text;
      if (parsed) {
        EXPECT_EQ(slice.Start, c.End) << c.Text;
        EXPECT_EQ(Describe(attributes), c.Expect) << c.Text;
      } else {
        // A failed scan has to leave the slice and the attribute set untouched, so that the caller
        // can go on as if it had not tried.
        EXPECT_EQ(slice.Start, 1) << c.Text;
        EXPECT_FALSE(attributes.Id.has_value()) << c.Text;
        EXPECT_EQ(attributes.Classes, nullptr) << c.Text;
        EXPECT_EQ(attributes.Properties, nullptr) << c.Text;
      }
    }
  }
}

// What failed scans teach the memo must not change a later scan's answer: every brace of these
// texts parses as it would on its own.
TEST(GenericAttributesParser, TheMemoGivesTheAnswersOfFreshScans) {
  const std::string_view texts[] = {
      "{#{#{#{#x}",
      "{#{#{#{# a",
      "{a=\"{b='{c=\"x\" }'",
      "{x {#{.y z=w} {k=\"}\" .q}",
      "{#{ a b c {#d e}",
      "{.a {.b\t{.c\n{.d}",
      "{.a .x{.b .x{.c} z",
      "{.a .x{.b} z\n{.c .x{.d}  \n",
      "{.a}{.b}{x=\"}\" {.c}{.d}  \n{.e}{",
      "{.a}{b c}{#d} x\n{.e}{.f}\n",
  };
  // Each combination of place and text gets its own memo, because an answer learned for one text
  // or one place says nothing about another.
  for (const GroupPlace place : {GroupPlace::Anywhere, GroupPlace::EndOfLine}) {
    for (const std::string_view text : texts) {
      AttributeScanMemo memo;
      memo.ResetForLeaf();
      // The search resumes one character after each brace, even when a group was parsed there.
      // Braces inside quoted values and inside accepted groups are tried too, all against the same
      // memo.
      for (std::size_t brace = text.find('{'); brace != std::string_view::npos;
           brace = text.find('{', brace + 1)) {
        StringSlice fresh(text);
        fresh.Start = static_cast<int>(brace);
        // Copied before either scan runs, since a successful scan moves the start of its slice.
        StringSlice remembered = fresh;
        HtmlAttributes freshAttributes;
        HtmlAttributes rememberedAttributes;
        const bool expected =
            GenericAttributesParser::TryParse(fresh, freshAttributes, nullptr, place);
        EXPECT_EQ(GenericAttributesParser::TryParse(remembered, rememberedAttributes, &memo, place),
                  expected)
            << text << " at " << brace;
        // Agreeing on success is not enough: both scans must also stop at the same offset and
        // collect the same attributes.
        EXPECT_EQ(remembered.Start, fresh.Start) << text << " at " << brace;
        EXPECT_EQ(Describe(rememberedAttributes), Describe(freshAttributes)) << text;
      }
    }
  }
}

// With this place, text after the group makes it fail, unlike "{a=1}tail" in the table above.
// Another group may follow directly, but then the rule applies to the whole chain: "{.a}{.b}"
// passes, while "{.a}{.b} x" and the unfinished "{.a}{b" fail.
TEST(GenericAttributesParser, AGroupAtTheEndOfALineIsFollowedByWhiteSpaceAtMost) {
  const struct {
    std::string_view Text;
    bool Parses;
  } cases[] = {
      {" {.a}", true},   {" {.a} \t", true},  {" {.a}  \nmore", true}, {" {.a} x", false},
      {" {.a}.", false}, {" {.a}{.b}", true}, {" {.a}{.b} x", false},  {" {.a}{b", false},
  };
  for (const auto& c : cases) {
    StringSlice slice(c.Text);
    slice.Start = 1;
    HtmlAttributes attributes;
    EXPECT_EQ(GenericAttributesParser::TryParse(slice, attributes, nullptr, GroupPlace::EndOfLine),
              c.Parses)
        << c.Text;
  }
}

std::shared_ptr<Zarodor::MarkdownPipeline> AttributesPipeline() {
  return PipelineFor("attributes", /*preciseSourceLocation=*/true);
}

TEST(GenericAttributesExtension, SetupHooksThePresentParsersAndPutsTheInlineParserFirst) {
  Zarodor::MarkdownPipelineBuilder builder;
  auto* heading = builder.BlockParsers.Find<Zarodor::Parsers::HeadingBlockParser>();
  auto* fenced = builder.BlockParsers.Find<Zarodor::Parsers::FencedCodeBlockParser>();
  ASSERT_NE(heading, nullptr);
  ASSERT_NE(fenced, nullptr);
  bool earlierHookCalled = false;
  // Installed before set-up so that the test can tell whether the extension keeps, chains or
  // replaces a hook. The lambda captures a local by reference, which is sound because the builder
  // doesn't outlive the test body.
  heading->TryParseAttributes = [&earlierHookCalled](auto&, auto&, auto&) {
    earlierHookCalled = true;
    return false;
  };
  GenericAttributesExtension extension;
  extension.Setup(builder);
  extension.Setup(builder);  // a second set-up adds no second parser
  // Added after set-up to show that only the parsers in the list at that time are hooked. A parser
  // added later stays without one unless set-up runs again.
  auto* later =
      builder.BlockParsers.Add(std::make_unique<Zarodor::Parsers::FencedCodeBlockParser>());

  // Index 0 matters and not just presence: the attribute parser has to come before the other
  // inline parsers.
  EXPECT_NE(dynamic_cast<GenericAttributesParser*>(builder.InlineParsers[0]), nullptr);
  int attributeParsers = 0;
  for (const auto& parser : builder.InlineParsers) {
    if (dynamic_cast<GenericAttributesParser*>(parser.get()) != nullptr) ++attributeParsers;
  }
  EXPECT_EQ(attributeParsers, 1);
  EXPECT_TRUE(static_cast<bool>(fenced->TryParseAttributes));
  EXPECT_FALSE(static_cast<bool>(later->TryParseAttributes));

  // The earlier hook was replaced, not chained.
  ASSERT_TRUE(static_cast<bool>(heading->TryParseAttributes));
  // The parse exercises the new hook. The class arrives on the heading and the flag stays false,
  // so the earlier hook wasn't called along the way.
  auto document = Zarodor::Parsers::MarkdownParser::Parse("# T {.c}\n", builder.Build());
  EXPECT_FALSE(earlierHookCalled);
  auto* block = (*document)[0];
  const HtmlAttributes* attributes = HtmlAttributesExtensions::TryGetAttributes(*block);
  ASSERT_NE(attributes, nullptr);
  EXPECT_EQ(Describe(*attributes), "|c |");
}

// The heading line starts at offset 6, after "para" and two line feeds. The brace is at offset 15,
// which gives column 9, and the closing brace at 18 is included in the span.
TEST(GenericAttributesExtension, TheHeadingGroupRecordsWhereItStands) {
  auto document =
      Zarodor::Parsers::MarkdownParser::Parse("para\n\n## Title {#t}\n", AttributesPipeline());
  ASSERT_EQ(document->Count(), 2);
  const HtmlAttributes* attributes = HtmlAttributesExtensions::TryGetAttributes(*(*document)[1]);
  ASSERT_NE(attributes, nullptr);
  EXPECT_EQ(attributes->Id, std::optional<std::string>("t"));
  EXPECT_EQ(attributes->Line(), 2);
  EXPECT_EQ(attributes->Column(), 9);
  EXPECT_EQ(attributes->Span.Start, 15);
  EXPECT_EQ(attributes->Span.End, 18);
}

// A declined group must not cost the line its block, so five blocks are still expected, each
// without attributes.
TEST(GenericAttributesExtension, TheHookDeclinesShortLinesAndLinesWithoutAGroup) {
  // Too short, no group, an empty group, bare names, text after the group.
  auto document = Zarodor::Parsers::MarkdownParser::Parse(
      "# {\n# a {b\n# {}\n# {Object}\n# a {.b} c\n", AttributesPipeline());
  ASSERT_EQ(document->Count(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(HtmlAttributesExtensions::TryGetAttributes(*(*document)[i]), nullptr) << i;
  }
}

// The first group goes to the quote and the second to the heading, and their own paragraphs
// disappear, which leaves three blocks. The third has no block after it, so its paragraph stays
// and carries the class itself.
TEST(GenericAttributesParser, ALoneGroupMovesToTheNextBlockAndItsParagraphGoes) {
  auto document = Zarodor::Parsers::MarkdownParser::Parse("{.a}\n> q\n\n{.b}\n# h\n\n{.c}\n",
                                                          AttributesPipeline());
  ASSERT_EQ(document->Count(), 3);
  const char* expected[] = {"|a |", "|b |", "|c |"};
  for (int i = 0; i < 3; ++i) {
    const HtmlAttributes* attributes = HtmlAttributesExtensions::TryGetAttributes(*(*document)[i]);
    ASSERT_NE(attributes, nullptr) << i;
    EXPECT_EQ(Describe(*attributes), expected[i]) << i;
  }
  EXPECT_EQ((*document)[0]->GetNodeType(), Zarodor::Syntax::NodeType::QuoteBlock);
  EXPECT_EQ((*document)[1]->GetNodeType(), Zarodor::Syntax::NodeType::HeadingBlock);
  EXPECT_EQ((*document)[2]->GetNodeType(), Zarodor::Syntax::NodeType::ParagraphBlock);
}

// Many lone groups in one container, each found after the ones before were removed.
TEST(GenericAttributesParser, ManyLoneGroupsEachReachTheirOwnBlock) {
  std::string text;
  // Each group has its own number, so an index that slipped after a removal would put an id on the
  // wrong quote. A paragraph left behind would push the count above 50.
  for (int i = 0; i < 50; ++i) text += "{#g" + std::to_string(i) + "}\n> q\n\n";
  auto document = Zarodor::Parsers::MarkdownParser::Parse(text, AttributesPipeline());
  ASSERT_EQ(document->Count(), 50);
  for (int i = 0; i < 50; ++i) {
    const HtmlAttributes* attributes = HtmlAttributesExtensions::TryGetAttributes(*(*document)[i]);
    ASSERT_NE(attributes, nullptr) << i;
    EXPECT_EQ(attributes->Id, std::optional<std::string>("g" + std::to_string(i)));
  }
}

// Lone groups in a container and in its children, taking turns.
TEST(GenericAttributesParser, LoneGroupsOfNestedContainersReachTheirOwnBlocks) {
  std::string text;
  for (int i = 0; i < 20; ++i) {
    // Each round has a lone group in the document and another inside the quote that follows it.
    // The outer quote must receive the "o" id and the quote nested in it the "i" id, so removals
    // at one level must not disturb positions at the other.
    text += "{#o" + std::to_string(i) + "}\n> {#i" + std::to_string(i) + "}\n> > q\n\n";
  }
  auto document = Zarodor::Parsers::MarkdownParser::Parse(text, AttributesPipeline());
  ASSERT_EQ(document->Count(), 20);
  for (int i = 0; i < 20; ++i) {
    auto* outer = static_cast<Zarodor::Syntax::ContainerBlock*>((*document)[i]);
    const HtmlAttributes* outerAttributes = HtmlAttributesExtensions::TryGetAttributes(*outer);
    ASSERT_NE(outerAttributes, nullptr) << i;
    EXPECT_EQ(outerAttributes->Id, std::optional<std::string>("o" + std::to_string(i)));
    // One child means that the inner group's paragraph was removed from the outer quote, leaving
    // only the nested quote, which index 0 then reaches.
    ASSERT_EQ(outer->Count(), 1) << i;
    const HtmlAttributes* innerAttributes =
        HtmlAttributesExtensions::TryGetAttributes(*(*outer)[0]);
    ASSERT_NE(innerAttributes, nullptr) << i;
    EXPECT_EQ(innerAttributes->Id, std::optional<std::string>("i" + std::to_string(i)));
  }
}

}  // namespace
}  // namespace ZarodorTests
