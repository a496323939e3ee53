/*
 * Checks containers fenced by colons, both as blocks (":::note") and as inline spans ("::b::").
 * The extension adds a block parser for the fences and teaches the existing emphasis parser a
 * colon delimiter, whose creator makes the spans. The tests follow the parts in that order: what
 * Setup registers, what the creator accepts, which fence data and child blocks a parsed container
 * holds, and what is rendered with tags off. Blocks are reached by index in the document, so each
 * test first asserts the count.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/MarkdownExtensions.h"
#include "engine/MarkdownPipeline.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/customcontainers/CustomContainer.h"
#include "engine/extensions/customcontainers/CustomContainerExtension.h"
#include "engine/extensions/customcontainers/CustomContainerInline.h"
#include "engine/extensions/customcontainers/CustomContainerParser.h"
#include "engine/extensions/customcontainers/CustomContainerTitle.h"
#include "engine/helpers/FastStringWriter.h"
#include "engine/parsers/InlineProcessor.h"
#include "engine/parsers/MarkdownParser.h"
#include "engine/parsers/inlines/EmphasisInlineParser.h"
#include "engine/renderers/HtmlRenderer.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/ParagraphBlock.h"
#include "engine/syntax/TypeTest.h"
#include "engine/syntax/inlines/ContainerInline.h"
#include "tests/engine/extensions/ExtensionTestPipelines.h"

namespace ZarodorTests {
namespace {

using Zarodor::Extensions::CustomContainers::CustomContainer;
using Zarodor::Extensions::CustomContainers::CustomContainerExtension;
using Zarodor::Extensions::CustomContainers::CustomContainerInline;
using Zarodor::Extensions::CustomContainers::CustomContainerTitle;
using Zarodor::Parsers::Inlines::EmphasisInlineParser;

// Shared by the parser and renderer tests; the trivia test builds its own pipeline because it
// needs a further switch on the builder.
std::shared_ptr<Zarodor::MarkdownPipeline> ContainerPipeline() {
  return PipelineFor("customcontainers");
}

TEST(CustomContainerExtension, SetupAddsTheColonDelimiterOnce) {
  Zarodor::MarkdownPipelineBuilder builder;
  auto* emphasis = builder.InlineParsers.Find<EmphasisInlineParser>();
  ASSERT_NE(emphasis, nullptr);
  // The emphasis parser already has delimiters of its own, so the sizes are noted first and the
  // growth is measured against them.
  const std::size_t descriptors = emphasis->EmphasisDescriptors.size();
  const std::size_t creators = emphasis->TryCreateEmphasisInlineList.size();
  CustomContainerExtension extension;
  extension.Setup(builder);
  // Running Setup again on the same builder must leave the lists one longer, not two.
  extension.Setup(builder);
  EXPECT_EQ(emphasis->EmphasisDescriptors.size(), descriptors + 1);
  EXPECT_EQ(emphasis->TryCreateEmphasisInlineList.size(), creators + 1);
  // The new descriptor is appended, so it is the last one.
  const auto& colon = emphasis->EmphasisDescriptors.back();
  EXPECT_EQ(colon.Character, ':');
  // Minimum and maximum are both 2, so a single colon in running text never counts as a delimiter.
  EXPECT_EQ(colon.MinimumCount, 2);
  EXPECT_EQ(colon.MaximumCount, 2);
  EXPECT_FALSE(colon.EnableWithinWord);  // `std::cout` is a name
  // The container parser has to stand at the front of the block parsers.
  EXPECT_NE(dynamic_cast<Zarodor::Extensions::CustomContainers::CustomContainerParser*>(
                builder.BlockParsers[0]),
            nullptr);
}

TEST(CustomContainerExtension, TheCreatorMakesSpansOnlyForTwoColons) {
  Zarodor::Syntax::MarkdownDocument document;
  // The list is empty because nothing is parsed here; the processor is needed only as an argument
  // for the creator.
  Zarodor::Parsers::InlineParserList parsers{
      Zarodor::Helpers::OrderedList<Zarodor::Parsers::InlineParser>()};
  auto processor =
      Zarodor::Parsers::InlineProcessor::Rent(&document, &parsers, false, nullptr, false);
  auto* span = CustomContainerExtension::CreateContainerInline(*processor, ':', 2);
  ASSERT_NE(span, nullptr);
  EXPECT_TRUE(Zarodor::Syntax::Is<CustomContainerInline>(*span));
  EXPECT_EQ(span->DelimiterChar, ':');
  EXPECT_EQ(span->DelimiterCount, 2);
  // Null means that the creator declines, here for the wrong count and in the next line for the
  // wrong character.
  EXPECT_EQ(CustomContainerExtension::CreateContainerInline(*processor, ':', 1), nullptr);
  EXPECT_EQ(CustomContainerExtension::CreateContainerInline(*processor, '*', 2), nullptr);
}

TEST(CustomContainerParser, TheContainerHoldsItsBlocksAndFenceRecord) {
  auto document = Zarodor::Parsers::MarkdownParser::Parse(
      "::::: note  two words\npara\n\n> q\n:::::::\nafter\n", ContainerPipeline());
  // The container and the paragraph "after", which shows that the closing fence ended the
  // container.
  ASSERT_EQ(document->Count(), 2);
  auto* container = Zarodor::Syntax::As<CustomContainer>((*document)[0]);
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->FencedChar, ':');
  EXPECT_EQ(container->OpeningFencedCharCount, 5);
  // The closing fence may be longer than the opening one, here 7 colons against 5, and both
  // lengths are recorded.
  EXPECT_EQ(container->ClosingFencedCharCount, 7);
  EXPECT_EQ(container->Info, std::optional<std::string_view>("note"));
  // The first word becomes the info; the two spaces after it belong to neither part.
  EXPECT_EQ(container->Arguments, std::optional<std::string_view>("two words"));
  ASSERT_EQ(container->Count(), 3);
  // The title made from the arguments comes before the blocks of the body, so a body block is
  // found one index later than its position in the text.
  EXPECT_TRUE(Zarodor::Syntax::Is<CustomContainerTitle>(*(*container)[0]));
  EXPECT_EQ((*container)[1]->GetNodeType(), Zarodor::Syntax::NodeType::ParagraphBlock);
  EXPECT_EQ((*container)[2]->GetNodeType(), Zarodor::Syntax::NodeType::QuoteBlock);
}

// The class word ends at a glued '['; the arguments are the rest of the line as for a word
// ended by a space, escapes resolved.
TEST(CustomContainerParser, ABracketEndsTheClassWord) {
  auto document = Zarodor::Parsers::MarkdownParser::Parse(":::tip[Did \\* you?]\nx\n:::\n",
                                                          ContainerPipeline());
  ASSERT_EQ(document->Count(), 1);
  auto* container = Zarodor::Syntax::As<CustomContainer>((*document)[0]);
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->Info, std::optional<std::string_view>("tip"));
  // The parser sees one backslash before the star, since the other belongs to the C++ literal. The
  // escape is resolved, and the brackets stay in the arguments.
  EXPECT_EQ(container->Arguments, std::optional<std::string_view>("[Did * you?]"));
  ASSERT_EQ(container->Count(), 2);
  EXPECT_TRUE(Zarodor::Syntax::Is<CustomContainerTitle>(*(*container)[0]));
}

// A container skips its destructor in the arena, so the fence trivia of a parse that tracks it
// is made there too.
TEST(CustomContainerParser, FenceTriviaOfAContainerLivesInTheDocument) {
  static_assert(Zarodor::Helpers::ArenaSkipsDestructor<CustomContainer>);
  Zarodor::MarkdownPipelineBuilder builder;
  Zarodor::MarkdownExtensions::Configure(builder, "customcontainers");
  // Has to be set before Build, which makes the pipeline from the builder's settings.
  builder.TrackTrivia = true;
  auto document =
      Zarodor::Parsers::MarkdownParser::Parse(":::  note  \nx\n  :::\n", builder.Build());
  ASSERT_EQ(document->Count(), 1);
  auto* container = Zarodor::Syntax::As<CustomContainer>((*document)[0]);
  ASSERT_NE(container, nullptr);
  // Asserted first, as the accessors below read from this record.
  ASSERT_NE(container->TryGetFenceTrivia(), nullptr);
  // Two spaces stand between the opening colons and "note", and two more indent the closing fence;
  // each pair is kept in its own field.
  EXPECT_EQ(container->TriviaAfterFencedChar().ToString(), "  ");
  EXPECT_EQ(container->UnescapedInfo().ToString(), "note");
  EXPECT_EQ(container->TriviaBeforeClosingFence().ToString(), "  ");
}

TEST(CustomContainerRenderers, WithoutHtmlTagsOnlyTheChildrenAreWritten) {
  // Neither the container nor the span leaves a trace: "::b::" gives a plain "b", and a class word
  // without arguments gives no title line.
  EXPECT_EQ(RenderWithoutTags(ContainerPipeline(), ":::note\na ::b:: c\n:::\n"), "a b c\n");
  // The title is a child too, so its text is written on a line of its own, without the emphasis
  // tags.
  EXPECT_EQ(RenderWithoutTags(ContainerPipeline(), "::: note *Title*\nx\n:::\n"), "Title\nx\n");
}

}  // namespace
}  // namespace ZarodorTests
