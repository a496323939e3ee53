#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/Markdown.h"
#include "engine/MarkdownExtensions.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/emphasisextras/EmphasisExtraExtension.h"
#include "engine/parsers/inlines/EmphasisInlineParser.h"

namespace ZarodorTests {
namespace {

using Zarodor::MarkdownExtensions;
using Zarodor::MarkdownPipelineBuilder;
using Zarodor::Extensions::EmphasisExtras::EmphasisExtraOptions;
using Zarodor::Parsers::Inlines::EmphasisInlineParser;

struct OptionsCase {
  EmphasisExtraOptions Options;
  std::string_view Markdown;
  std::string_view Html;
};

class EmphasisExtraOptionsTest : public testing::TestWithParam<OptionsCase> {};

TEST_P(EmphasisExtraOptionsTest, OnlyTheChosenKindsAreAdded) {
  const OptionsCase& c = GetParam();
  MarkdownPipelineBuilder builder;
  MarkdownExtensions::UseEmphasisExtras(builder, c.Options);
  EXPECT_EQ(Zarodor::Markdown::ToHtml(c.Markdown, builder.Build()), c.Html);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EmphasisExtraOptionsTest,
    testing::Values(
        // Strikethrough alone: one tilde is no delimiter (minimum 2).
        OptionsCase{EmphasisExtraOptions::Strikethrough, "~x~ ~~y~~", "<p>~x~ <del>y</del></p>\n"},
        // Subscript alone: two tildes pair one by one (maximum 1), never as del.
        OptionsCase{EmphasisExtraOptions::Subscript, "~x~ ~~y~~",
                    "<p><sub>x</sub> <sub><sub>y</sub></sub></p>\n"},
        OptionsCase{EmphasisExtraOptions::Superscript,
                    "^x^ ++y++ ==z==", "<p><sup>x</sup> ++y++ ==z==</p>\n"},
        OptionsCase{EmphasisExtraOptions::Inserted,
                    "^x^ ++y++ ==z==", "<p>^x^ <ins>y</ins> ==z==</p>\n"},
        OptionsCase{EmphasisExtraOptions::Marked, "^x^ ++y++ ==z== ~w~",
                    "<p>^x^ ++y++ <mark>z</mark> ~w~</p>\n"},
        OptionsCase{EmphasisExtraOptions::Strikethrough | EmphasisExtraOptions::Subscript,
                    "~x~ ~~y~~", "<p><sub>x</sub> <del>y</del></p>\n"}));

TEST(EmphasisExtraExtension, ADescriptorAlreadyThereIsKept) {
  MarkdownPipelineBuilder builder;
  auto* emphasis = builder.InlineParsers.FindExact<EmphasisInlineParser>();
  ASSERT_NE(emphasis, nullptr);
  emphasis->EmphasisDescriptors.emplace_back('~', 3, 3, /*enableWithinWord=*/false);
  Zarodor::Extensions::EmphasisExtras::EmphasisExtraExtension().Setup(builder);
  int tildes = 0;
  for (const auto& descriptor : emphasis->EmphasisDescriptors) {
    if (descriptor.Character != '~') continue;
    ++tildes;
    EXPECT_EQ(descriptor.MinimumCount, 3);
  }
  EXPECT_EQ(tildes, 1);
  EXPECT_TRUE(emphasis->HasEmphasisChar('^'));
  EXPECT_TRUE(emphasis->HasEmphasisChar('+'));
  EXPECT_TRUE(emphasis->HasEmphasisChar('='));
}

TEST(EmphasisExtraExtension, WithoutAnEmphasisParserNothingHappens) {
  MarkdownPipelineBuilder builder;
  builder.InlineParsers.Remove(builder.InlineParsers.FindExact<EmphasisInlineParser>());
  MarkdownExtensions::UseEmphasisExtras(builder);
  EXPECT_EQ(Zarodor::Markdown::ToHtml("~~x~~ *y*", builder.Build()), "<p>~~x~~ *y*</p>\n");
}

}  // namespace
}  // namespace ZarodorTests
