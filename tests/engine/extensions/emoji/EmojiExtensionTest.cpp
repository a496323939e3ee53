/*
 * Checks emoji and smiley support at three levels: HTML from a whole conversion, the mapping
 * tables with their validation, and the parsed inline node. Conversions go through a local helper
 * that builds a new pipeline per call, so one test's smiley switch can't carry over to another.
 * Rejected dictionaries go through a second helper that turns the exception into its text, which
 * lets the tests compare the exact message and parameter name. The node test parses without
 * rendering, because the matched source text and the position don't appear in the HTML.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Markdown.h"
#include "engine/MarkdownExtensions.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/emoji/EmojiExtension.h"
#include "engine/extensions/emoji/EmojiInline.h"
#include "engine/extensions/emoji/EmojiMapping.h"
#include "engine/extensions/emoji/EmojiParser.h"
#include "engine/parsers/MarkdownParser.h"
#include "engine/syntax/LeafBlock.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/TypeTest.h"
#include "engine/syntax/inlines/ContainerInline.h"

namespace ZarodorTests {
namespace {

using Zarodor::MarkdownExtensions;
using Zarodor::MarkdownPipelineBuilder;
using Zarodor::Extensions::Emoji::EmojiExtension;
using Zarodor::Extensions::Emoji::EmojiInline;
using Zarodor::Extensions::Emoji::EmojiMapping;
using Zarodor::Extensions::Emoji::EmojiParser;

std::string ToHtml(std::string_view markdown, bool enableSmileys) {
  MarkdownPipelineBuilder builder;
  MarkdownExtensions::UseEmojiAndSmiley(builder, enableSmileys);
  return Zarodor::Markdown::ToHtml(markdown, builder.Build());
}

// The message of the ArgumentException a mapping built from the two dictionaries raises.
std::string MappingError(const EmojiMapping::Dictionary& shortcodes,
                         const EmojiMapping::Dictionary& smileys) {
  // Only std::invalid_argument is turned into text. An exception of another type leaves the helper
  // and fails the calling test.
  try {
    EmojiMapping mapping(shortcodes, smileys);
  } catch (const std::invalid_argument& error) {
    return error.what();
  }
  // Returned when the constructor accepts the dictionaries, so a missing exception shows up as a
  // readable mismatch against the expected message.
  return "no error";
}

// With the switch off, ":)" stays as typed while ":smile:" is still replaced, so the switch
// governs smileys alone and shortcodes work either way.
TEST(EmojiExtension, TheSwitchChoosesTheMappingOfSmileys) {
  EXPECT_EQ(ToHtml(":) :smile:", /*enableSmileys=*/true), "<p>\U0001F603 \U0001F604</p>\n");
  EXPECT_EQ(ToHtml(":) :smile:", /*enableSmileys=*/false), "<p>:) \U0001F604</p>\n");
  // The right arrow cannot be written in the fixtures (it marks a tab there).
  EXPECT_EQ(ToHtml("a -> b", /*enableSmileys=*/true), "<p>a \u2192 b</p>\n");
}

// The keyword is applied first and brings smileys; the later call asks for none. One extension
// must remain and it must be the first, so a repeated registration neither adds a second one nor
// changes the mapping already chosen.
TEST(EmojiExtension, TheKeywordAddsShortcodesAndSmileysOnce) {
  MarkdownPipelineBuilder builder;
  MarkdownExtensions::Configure(builder, std::string_view("emojis"));
  MarkdownExtensions::UseEmojiAndSmiley(builder, /*enableSmileys=*/false);
  ASSERT_EQ(builder.Extensions.Count(), 1);
  auto* extension = builder.Extensions.Find<EmojiExtension>();
  ASSERT_NE(extension, nullptr);
  // This compares pointers, not table contents, so it also relies on the default accessor handing
  // out the same mapping object on each call.
  EXPECT_EQ(extension->Mapping, EmojiMapping::DefaultEmojiAndSmileyMapping());
}

TEST(EmojiExtension, ANullMappingIsRefused) {
  EXPECT_THROW(EmojiExtension(nullptr), std::invalid_argument);
  EXPECT_THROW(EmojiParser(nullptr), std::invalid_argument);
}

TEST(EmojiMapping, TheDefaultTablesAndTheirOpeningCharacters) {
  const auto shortcodes = EmojiMapping::GetDefaultEmojiShortcodeToUnicode();
  // The size is asserted first so that front() and back() below are not reached on an empty table.
  // The first and last keys then pin the order of the entries.
  ASSERT_EQ(shortcodes.size(), 1603u);
  EXPECT_EQ(shortcodes.front().first, ":100:");
  EXPECT_EQ(shortcodes.back().first, ":zimbabwe:");
  EXPECT_EQ(EmojiMapping::GetDefaultSmileyToEmojiShortcode().size(), 71u);

  // Shortcodes alone need a single opening character, the colon. Adding the smileys widens the set
  // to the fourteen characters listed below.
  EXPECT_EQ(EmojiMapping::DefaultEmojiOnlyMapping()->OpeningCharacters,
            std::vector<char32_t>{U':'});
  std::vector<char32_t> openings = EmojiMapping::DefaultEmojiAndSmileyMapping()->OpeningCharacters;
  // Both lists are sorted before the comparison, so the order of the opening characters is left
  // free, while a missing, extra or repeated one still fails.
  std::sort(openings.begin(), openings.end());
  std::vector<char32_t> expected = {U':', U'>', U'<', U']', U'o', U'O', U'0',
                                    U'x', U'X', U'8', U'B', U';', U'-', U'='};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(openings, expected);
}

TEST(EmojiMapping, BadDictionariesRaiseArgumentErrors) {
  const EmojiMapping::Dictionary shortcodes = {{":smile:", "\U0001F604"}};
  // Each case breaks one rule against the same one-entry shortcode table. The parameter name at
  // the end of the message tells which of the two dictionaries was at fault.
  EXPECT_EQ(MappingError(shortcodes, {{":)", ":nosuch:"}}),
            "Invalid smiley target: :nosuch: is not present in the emoji shortcodes dictionary "
            "(Parameter 'smileyToShortcode')");
  // The target exists here, so the target check passes and the failure comes from the key: a
  // smiley may not reuse the text of a shortcode.
  EXPECT_EQ(MappingError(shortcodes, {{":smile:", ":smile:"}}),
            "Smiley :smile: is already present in the emoji mapping (Parameter "
            "'smileyToShortcode')");
  EXPECT_EQ(MappingError(shortcodes, {{":)", ":smile:"}, {":)", ":smile:"}}),
            "Smiley :) is already present in the emoji mapping (Parameter 'smileyToShortcode')");
  EXPECT_EQ(MappingError({{"", "x"}}, {}),
            "The dictionaries cannot contain null or empty keys/values (Parameter "
            "'shortcodeToUnicode')");
  EXPECT_EQ(MappingError(shortcodes, {{":)", ""}}),
            "The dictionaries cannot contain null or empty keys/values (Parameter "
            "'smileyToShortcode')");
  EXPECT_THROW(EmojiMapping({{":a:", "1"}, {":a:", "2"}}, {}), std::invalid_argument);
}

// The pair for ":x:" is valid and comes first, yet ":)" still can't point to it. Targets are
// looked up among the shortcodes only, so smileys don't chain through one another.
TEST(EmojiMapping, ASmileyCannotTargetAnotherSmiley) {
  EXPECT_EQ(MappingError({{":smile:", "\U0001F604"}}, {{":x:", ":smile:"}, {":)", ":x:"}}),
            "Invalid smiley target: :x: is not present in the emoji shortcodes dictionary "
            "(Parameter 'smileyToShortcode')");
}

TEST(EmojiInline, KeepsWhatWasWrittenAndItsSpan) {
  MarkdownPipelineBuilder builder;
  // Set before Build, as the pipeline takes its settings from the builder and the offsets below
  // are compared exactly.
  builder.PreciseSourceLocation = true;
  MarkdownExtensions::UseEmojiAndSmiley(builder);
  auto document = Zarodor::Parsers::MarkdownParser::Parse("ab\n:-* c", builder.Build());
  auto* paragraph = static_cast<Zarodor::Syntax::LeafBlock*>((*document)[0]);
  // The emoji is not the first child: the text "ab" and the line break come before it, so the
  // siblings are walked until one has the right type.
  Zarodor::Syntax::Inlines::Inline* node = paragraph->Inline()->FirstChild();
  while (node != nullptr && !Zarodor::Syntax::Is<EmojiInline>(*node)) node = node->NextSibling();
  ASSERT_NE(node, nullptr);
  auto* emoji = static_cast<EmojiInline*>(node);
  // The trailing space belongs to the smiley's own text. The colon stands at offset 3, after "ab"
  // and the line feed, so four characters cover offsets 3 to 6 with the end included.
  EXPECT_EQ(emoji->Match, ":-* ");
  EXPECT_EQ(emoji->Content.ToString(), "\U0001F617");
  EXPECT_EQ(emoji->Span.Start, 3);
  EXPECT_EQ(emoji->Span.End, 6);
  EXPECT_EQ(emoji->Line(), 1);
  EXPECT_EQ(emoji->Column(), 0);
}

}  // namespace
}  // namespace ZarodorTests
