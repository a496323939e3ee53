/*
 * Checks how MarkdownExtensions fills a builder's extension list: which object stays when a type
 * is added again, where a replacement lands, and how a keyword string is split, applied and
 * rejected. Small marker extensions carry a number, so a test can tell objects of one type apart.
 * For the advanced set, the list is turned into family names to compare order and into raw
 * pointers to compare identity. Except for the last test, which converts a document, the builder
 * is inspected without being built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/IMarkdownExtension.h"
#include "engine/Markdown.h"
#include "engine/MarkdownExtensions.h"
#include "engine/extensions/abbreviations/AbbreviationExtension.h"
#include "engine/extensions/alerts/AlertExtension.h"
#include "engine/extensions/autoidentifiers/AutoIdentifierExtension.h"
#include "engine/extensions/autolinks/AutoLinkExtension.h"
#include "engine/extensions/citations/CitationExtension.h"
#include "engine/extensions/customcontainers/CustomContainerExtension.h"
#include "engine/extensions/definitionlists/DefinitionListExtension.h"
#include "engine/extensions/diagrams/DiagramExtension.h"
#include "engine/extensions/emphasisextras/EmphasisExtraExtension.h"
#include "engine/extensions/figures/FigureExtension.h"
#include "engine/extensions/footers/FooterExtension.h"
#include "engine/extensions/footnotes/FootnoteExtension.h"
#include "engine/extensions/genericattributes/GenericAttributesExtension.h"
#include "engine/extensions/listextras/ListExtraExtension.h"
#include "engine/extensions/mathematics/MathExtension.h"
#include "engine/extensions/medialinks/MediaLinkExtension.h"
#include "engine/extensions/tables/GridTableExtension.h"
#include "engine/extensions/tables/PipeTableExtension.h"
#include "engine/extensions/tasklists/TaskListExtension.h"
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
  // The set-up methods stay empty so that these extensions affect nothing but the list they are
  // in.
  explicit FirstExtension(int value = 0) : Value(value) {}
  void Setup(MarkdownPipelineBuilder&) override {}
  void Setup(Zarodor::MarkdownPipeline&, Zarodor::Renderers::IMarkdownRenderer&) override {}
  int Value;
};
// Derives from FirstExtension, so a lookup by the base type matches this one too, while a lookup
// by SecondExtension does not match OtherExtension.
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
  // The inner call runs first and adds the object with value 1. The outer call finds that type
  // present, so its value 2 is dropped.
  MarkdownExtensions::AddOnce<SecondExtension>(
      MarkdownExtensions::AddOnce<SecondExtension>(builder, 1), 2);
  ASSERT_EQ(builder.Extensions.Count(), 1);
  EXPECT_EQ(builder.Extensions.Find<SecondExtension>()->Value, 1);
}

TEST(MarkdownExtensions, ReplaceOrAddTakesThePlaceOfTheFirstOfItsType) {
  MarkdownPipelineBuilder builder;
  MarkdownExtensions::AddOnce<OtherExtension>(builder, 1);
  // No SecondExtension exists yet, so this one is appended at index 1, behind the OtherExtension.
  MarkdownExtensions::ReplaceOrAdd<SecondExtension>(builder, 2);
  MarkdownExtensions::AddOnce<FirstExtension>(builder, 3);  // a SecondExtension is a First
  // Now there is one to replace: value 4 takes over index 1 and the count stays 2. Appending
  // instead would leave value 2 there and make the count 3.
  MarkdownExtensions::ReplaceOrAdd<SecondExtension>(builder, 4);
  ASSERT_EQ(builder.Extensions.Count(), 2);
  EXPECT_EQ(dynamic_cast<OtherExtension*>(builder.Extensions[0])->Value, 1);
  EXPECT_EQ(dynamic_cast<SecondExtension*>(builder.Extensions[1])->Value, 4);
}

// Disabling HTML has two effects: the HTML block parser leaves the list, while the autolink parser
// stays and only stops reading HTML. The nested calls check that a second run takes out no further
// parser.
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
  // Only separators, so every part between them is empty; empty parts are skipped and not reported
  // as unknown keywords.
  EXPECT_EQ(&MarkdownExtensions::Configure(builder, "+++"), &builder);
  EXPECT_EQ(builder.BlockParsers.Count(), parsers);
  EXPECT_EQ(builder.Extensions.Count(), 0);
}

// One rejected keyword string. Message quotes the offending part and then the whole string, both
// exactly as written.
struct BadKeywords {
  const char* Name;
  const char* Extensions;
  const char* Message;
  bool HtmlDisabledBefore;  // whether the keywords before the bad one were applied
};

// The quotes make leading and trailing spaces visible in a failure, which matters for the row with
// spaces around the plus sign.
void PrintTo(const BadKeywords& bad, std::ostream* out) { *out << '"' << bad.Extensions << '"'; }

class ConfigureRejects : public testing::TestWithParam<BadKeywords> {};

TEST_P(ConfigureRejects, NamingThePartAndTheWholeAfterApplyingTheEarlierParts) {
  const BadKeywords& bad = GetParam();
  MarkdownPipelineBuilder builder;
  try {
    MarkdownExtensions::Configure(builder, bad.Extensions);
    // Reached only if Configure accepts the string; it records the failure and leaves the test.
    FAIL() << "no error";
  } catch (const Zarodor::Helpers::ArgumentException& error) {
    EXPECT_EQ(error.RawMessage(), bad.Message);
    EXPECT_EQ(error.ParamName(), "extensions");
  }
  // The presence of the HTML block parser tells whether "nohtml" took effect before the error, so
  // it shows that parts are applied one by one and that earlier ones are not rolled back.
  EXPECT_EQ(builder.BlockParsers.Contains<Zarodor::Parsers::HtmlBlockParser>(),
            !bad.HtmlDisabledBefore);
}

// "NoHtml + common" splits into "NoHtml " and " common" with the spaces kept; the first part
// matches no keyword, so HTML stays enabled. In "x+nohtml" the error at "x" ends the work before
// "nohtml" is reached.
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
  // "COMMON" must be accepted without an error for the second keyword to be applied at all.
  MarkdownExtensions::Configure(builder, "COMMON+NoHtml");
  EXPECT_FALSE(builder.BlockParsers.Contains<Zarodor::Parsers::HtmlBlockParser>());
}

namespace X = Zarodor::Extensions;

// Gives each type test the same plain signature, so the tests fit in a table of function pointers.
// A class derived from T matches as well.
template <class T>
bool IsA(Zarodor::IMarkdownExtension* extension) {
  return dynamic_cast<T*>(extension) != nullptr;
}

// What each extension of a list is, by the family of its type; "other" for the test's own.
std::vector<std::string> FamilyNames(const MarkdownPipelineBuilder& builder) {
  using Zarodor::IMarkdownExtension;
  struct Family {
    const char* Name;
    bool (*Is)(IMarkdownExtension*);
  };
  const Family families[] = {
      {"alerts", IsA<X::Alerts::AlertExtension>},
      {"abbreviations", IsA<X::Abbreviations::AbbreviationExtension>},
      {"autoidentifiers", IsA<X::AutoIdentifiers::AutoIdentifierExtension>},
      {"citations", IsA<X::Citations::CitationExtension>},
      {"customcontainers", IsA<X::CustomContainers::CustomContainerExtension>},
      {"definitionlists", IsA<X::DefinitionLists::DefinitionListExtension>},
      {"emphasisextras", IsA<X::EmphasisExtras::EmphasisExtraExtension>},
      {"figures", IsA<X::Figures::FigureExtension>},
      {"footers", IsA<X::Footers::FooterExtension>},
      {"footnotes", IsA<X::Footnotes::FootnoteExtension>},
      {"gridtables", IsA<X::Tables::GridTableExtension>},
      {"mathematics", IsA<X::Mathematics::MathExtension>},
      {"medialinks", IsA<X::MediaLinks::MediaLinkExtension>},
      {"pipetables", IsA<X::Tables::PipeTableExtension>},
      {"listextras", IsA<X::ListExtras::ListExtraExtension>},
      {"tasklists", IsA<X::TaskLists::TaskListExtension>},
      {"diagrams", IsA<X::Diagrams::DiagramExtension>},
      {"autolinks", IsA<X::AutoLinks::AutoLinkExtension>},
      {"attributes", IsA<X::GenericAttributes::GenericAttributesExtension>},
  };
  std::vector<std::string> names;
  for (int i = 0; i < builder.Extensions.Count(); i++) {
    std::string name = "other";
    // There is no early exit, so a later match would overwrite an earlier one. The rows must
    // therefore name types that don't derive from one another.
    for (const Family& family : families) {
      if (family.Is(builder.Extensions[i])) name = family.Name;
    }
    names.push_back(name);
  }
  return names;
}

// The advanced set in the order its builder set-up runs.
const std::vector<std::string> kAdvancedOrder = {
    "alerts",          "abbreviations",  "autoidentifiers", "citations",  "customcontainers",
    "definitionlists", "emphasisextras", "figures",         "footers",    "footnotes",
    "gridtables",      "mathematics",    "medialinks",      "pipetables", "listextras",
    "tasklists",       "diagrams",       "autolinks",       "attributes"};

// The builder keeps ownership. These pointers serve only to compare identity and must not be
// followed after a later call, which may have replaced the object.
std::vector<Zarodor::IMarkdownExtension*> Objects(const MarkdownPipelineBuilder& builder) {
  std::vector<Zarodor::IMarkdownExtension*> objects;
  for (int i = 0; i < builder.Extensions.Count(); i++) objects.push_back(builder.Extensions[i]);
  return objects;
}

TEST(AdvancedExtensions, RegisterEveryFamilyOnceInOrder) {
  MarkdownPipelineBuilder builder;
  EXPECT_EQ(&MarkdownExtensions::UseAdvancedExtensions(builder), &builder);
  EXPECT_EQ(FamilyNames(builder), kAdvancedOrder);
}

TEST(AdvancedExtensions, KeepEarlierObjectsAndPlacesButReplaceAlertsAndAutoLinks) {
  MarkdownPipelineBuilder builder;
  // Fills the list with one foreign extension and four families in an order unlike the advanced
  // one, three of them with non-default options. Kept objects can then be told from replaced ones
  // by place, address and options.
  MarkdownExtensions::AddOnce<OtherExtension>(builder, 7);
  MarkdownExtensions::AddOnce<X::Footnotes::FootnoteExtension>(builder);
  X::Tables::PipeTableOptions tableOptions;
  tableOptions.ColumnCountFromHeader = true;
  MarkdownExtensions::UsePipeTables(builder, &tableOptions);
  MarkdownExtensions::UseAlertBlocks(
      builder, [](Zarodor::Renderers::HtmlRenderer&, const Zarodor::Helpers::StringSlice&) {});
  X::AutoLinks::AutoLinkOptions linkOptions;
  linkOptions.OpenInNewWindow = true;
  MarkdownExtensions::UseAutoLinks(builder, linkOptions);
  const std::vector<Zarodor::IMarkdownExtension*> before = Objects(builder);

  MarkdownExtensions::UseAdvancedExtensions(builder);

  std::vector<std::string> expected = {"other", "footnotes", "pipetables", "alerts", "autolinks"};
  // The five earlier entries keep their places. The 15 of the 19 families not yet present follow
  // in the advanced order, which gives 20 entries.
  for (const std::string& name : kAdvancedOrder) {
    if (std::find(expected.begin(), expected.end(), name) == expected.end()) {
      expected.push_back(name);
    }
  }
  // Stops the test on a mismatch, because the checks below index into the list by position.
  ASSERT_EQ(FamilyNames(builder), expected);
  const std::vector<Zarodor::IMarkdownExtension*> after = Objects(builder);
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(after[1], before[1]);
  EXPECT_EQ(after[2], before[2]);
  // The option set before the call is still there, so the earlier pipe table object was really
  // kept.
  EXPECT_TRUE(
      builder.Extensions.Find<X::Tables::PipeTableExtension>()->Options.ColumnCountFromHeader);
  // Alerts and autolinks keep their indices 3 and 4 but hold new objects with default settings:
  // the render callback is empty and OpenInNewWindow is false again.
  EXPECT_NE(after[3], before[3]);
  EXPECT_FALSE(builder.Extensions.Find<X::Alerts::AlertExtension>()->RenderKind);
  EXPECT_NE(after[4], before[4]);
  EXPECT_FALSE(builder.Extensions.Find<X::AutoLinks::AutoLinkExtension>()->Options.OpenInNewWindow);
}

TEST(AdvancedExtensions, KeywordTwiceGivesTheSameListWithNewAlertAndAutoLinkObjects) {
  MarkdownPipelineBuilder once;
  MarkdownExtensions::Configure(once, "advanced");
  MarkdownPipelineBuilder twice;
  // Mixed case and a repeated keyword in one string; the second pass must add no family again.
  MarkdownExtensions::Configure(twice, "Advanced+advanced");
  EXPECT_EQ(FamilyNames(once), kAdvancedOrder);
  EXPECT_EQ(FamilyNames(twice), kAdvancedOrder);

  const std::vector<Zarodor::IMarkdownExtension*> first = Objects(once);
  // Applies the keyword to a builder that already has the full set, so the pointers from before
  // and after can be compared index by index.
  MarkdownExtensions::Configure(once, "advanced");
  const std::vector<Zarodor::IMarkdownExtension*> second = Objects(once);
  ASSERT_EQ(second.size(), first.size());
  for (std::size_t i = 0; i < first.size(); i++) {
    // Expects a new address exactly for these two families and an unchanged one for the others, so
    // a wrongly kept object fails just like a wrongly replaced one.
    const bool replaced = kAdvancedOrder[i] == "alerts" || kAdvancedOrder[i] == "autolinks";
    EXPECT_EQ(first[i] != second[i], replaced) << kAdvancedOrder[i];
  }
}

// Looks for marks of a few families in the output instead of comparing the whole HTML, so changes
// elsewhere in the markup don't break it. Each check prints the full HTML when it fails.
TEST(AdvancedExtensions, BuildRunsWithEveryFamily) {
  MarkdownPipelineBuilder builder;
  MarkdownExtensions::UseAdvancedExtensions(builder);
  const std::string html = Zarodor::Markdown::ToHtml(
      "| a | b |\n|---|---|\n| 1 | 2 |\n\nText[^1] and ==marked== $x$.\n\n[^1]: Note.\n",
      builder.Build());
  EXPECT_NE(html.find("<table>"), std::string::npos) << html;
  EXPECT_NE(html.find("<mark>marked</mark>"), std::string::npos) << html;
  EXPECT_NE(html.find("class=\"footnote-ref\""), std::string::npos) << html;
  EXPECT_NE(html.find("class=\"footnotes\""), std::string::npos) << html;
  EXPECT_NE(html.find("class=\"math\""), std::string::npos) << html;
}

}  // namespace
}  // namespace ZarodorTests
