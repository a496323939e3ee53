#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/IMarkdownExtension.h"
#include "engine/Markdown.h"
#include "engine/MarkdownExtensions.h"
#include "engine/helpers/Exceptions.h"
#include "engine/parsers/HtmlBlockParser.h"
#include "engine/parsers/inlines/AutolinkInlineParser.h"

namespace ZarodorTests {
namespace {

using Zarodor::MarkdownExtensions;
using Zarodor::MarkdownPipelineBuilder;

// Extensions that only carry a value, to tell objects and positions apart.
class FirstExtension : public Zarodor::IMarkdownExtension {
 public:
  explicit FirstExtension(int value = 0) : Value(value) {}
  void Setup(MarkdownPipelineBuilder&) override {}
  void Setup(Zarodor::MarkdownPipeline&, Zarodor::Renderers::IMarkdownRenderer&) override {}
  int Value;
};
class SecondExtension : public FirstExtension {
 public:
  using FirstExtension::FirstExtension;
};
class OtherExtension : public FirstExtension {
 public:
  using FirstExtension::FirstExtension;
};

TEST(MarkdownExtensions, AddOnceKeepsTheEarlierObjectAndItsOptions) {
  MarkdownPipelineBuilder builder;
  MarkdownExtensions::AddOnce<SecondExtension>(
      MarkdownExtensions::AddOnce<SecondExtension>(builder, 1), 2);
  ASSERT_EQ(builder.Extensions.Count(), 1);
  EXPECT_EQ(builder.Extensions.Find<SecondExtension>()->Value, 1);
}

TEST(MarkdownExtensions, ReplaceOrAddTakesThePlaceOfTheFirstOfItsType) {
  MarkdownPipelineBuilder builder;
  MarkdownExtensions::AddOnce<OtherExtension>(builder, 1);
  MarkdownExtensions::ReplaceOrAdd<SecondExtension>(builder, 2);
  MarkdownExtensions::AddOnce<FirstExtension>(builder, 3);  // a SecondExtension is a First
  MarkdownExtensions::ReplaceOrAdd<SecondExtension>(builder, 4);
  ASSERT_EQ(builder.Extensions.Count(), 2);
  EXPECT_EQ(dynamic_cast<OtherExtension*>(builder.Extensions[0])->Value, 1);
  EXPECT_EQ(dynamic_cast<SecondExtension*>(builder.Extensions[1])->Value, 4);
}

TEST(MarkdownExtensions, DisableHtmlTwiceRemovesTheBlockParserOnce) {
  MarkdownPipelineBuilder builder;
  const int parsers = builder.BlockParsers.Count();
  MarkdownPipelineBuilder& same =
      MarkdownExtensions::DisableHtml(MarkdownExtensions::DisableHtml(builder));
  EXPECT_EQ(&same, &builder);
  EXPECT_EQ(builder.BlockParsers.Count(), parsers - 1);
  EXPECT_FALSE(builder.BlockParsers.Contains<Zarodor::Parsers::HtmlBlockParser>());
  auto* autolinks = builder.InlineParsers.Find<Zarodor::Parsers::Inlines::AutolinkInlineParser>();
  ASSERT_NE(autolinks, nullptr);
  EXPECT_FALSE(autolinks->EnableHtmlParsing);
}

TEST(MarkdownExtensions, ConfigureWithNoneLeavesTheBuilderAlone) {
  MarkdownPipelineBuilder builder;
  const int parsers = builder.BlockParsers.Count();
  EXPECT_EQ(&MarkdownExtensions::Configure(builder, std::nullopt), &builder);
  EXPECT_EQ(&MarkdownExtensions::Configure(builder, ""), &builder);
  EXPECT_EQ(&MarkdownExtensions::Configure(builder, "+++"), &builder);
  EXPECT_EQ(builder.BlockParsers.Count(), parsers);
  EXPECT_EQ(builder.Extensions.Count(), 0);
}

struct BadKeywords {
  const char* Name;
  const char* Extensions;
  const char* Message;
  bool HtmlDisabledBefore;  // whether the keywords before the bad one were applied
};

void PrintTo(const BadKeywords& bad, std::ostream* out) { *out << '"' << bad.Extensions << '"'; }

class ConfigureRejects : public testing::TestWithParam<BadKeywords> {};

TEST_P(ConfigureRejects, NamingThePartAndTheWholeAfterApplyingTheEarlierParts) {
  const BadKeywords& bad = GetParam();
  MarkdownPipelineBuilder builder;
  try {
    MarkdownExtensions::Configure(builder, bad.Extensions);
    FAIL() << "no error";
  } catch (const Zarodor::Helpers::ArgumentException& error) {
    EXPECT_EQ(error.RawMessage(), bad.Message);
    EXPECT_EQ(error.ParamName(), "extensions");
  }
  EXPECT_EQ(builder.BlockParsers.Contains<Zarodor::Parsers::HtmlBlockParser>(),
            !bad.HtmlDisabledBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Keywords, ConfigureRejects,
    testing::Values(BadKeywords{"Unknown", "nohtml+tables",
                                "Invalid extension `tables` from `nohtml+tables`", true},
                    BadKeywords{"SpaceAroundPlus", "NoHtml + common",
                                "Invalid extension `NoHtml ` from `NoHtml + common`", false},
                    BadKeywords{"AsWrittenNotLowered", "COMMON+Bogus",
                                "Invalid extension `Bogus` from `COMMON+Bogus`", false},
                    BadKeywords{"LaterPartsNotApplied", "x+nohtml",
                                "Invalid extension `x` from `x+nohtml`", false}),
    [](const testing::TestParamInfo<BadKeywords>& info) { return std::string(info.param.Name); });

TEST(MarkdownExtensions, KeywordsAreCaseInsensitive) {
  MarkdownPipelineBuilder builder;
  MarkdownExtensions::Configure(builder, "COMMON+NoHtml");
  EXPECT_FALSE(builder.BlockParsers.Contains<Zarodor::Parsers::HtmlBlockParser>());
}

}  // namespace
}  // namespace ZarodorTests
