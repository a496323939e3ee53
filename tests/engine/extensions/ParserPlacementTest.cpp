// Where each family puts its parsers in the builder's lists, and that a second set-up adds none:
// the place decides which parser sees an opening character first (a task marker before the link
// parser, smartypants only after code spans, front matter before a thematic break).

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/MarkdownExtensions.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "tests/engine/extensions/KeywordTables.h"

namespace ZarodorTests {
namespace {

using Zarodor::MarkdownPipelineBuilder;

enum class ParserKind { Block, Inline };
enum class Place { First, Last, Before, After };

struct PlacementCase {
  std::string_view Keywords;
  ParserKind Kind;
  std::string_view Parser;
  Place Where;
  std::string_view Anchor;  // for Before and After
};

// The class name of `object` without its namespaces.
template <class T>
std::string ClassName(const T& object) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status);
  std::string name = status == 0 ? demangled : typeid(object).name();
  std::free(demangled);
  const std::size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

template <class List>
std::vector<std::string> ClassNames(const List& list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.Count(); ++i) names.push_back(ClassName(*list[i]));
  return names;
}

// The class names of a builder's list once every extension of `keywords` set it up twice.
std::vector<std::string> ListAfterTwoSetups(std::string_view keywords, ParserKind kind) {
  MarkdownPipelineBuilder builder;
  Zarodor::MarkdownExtensions::Configure(builder, keywords);
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < builder.Extensions.Count(); ++i) builder.Extensions[i]->Setup(builder);
  }
  return kind == ParserKind::Block ? ClassNames(builder.BlockParsers)
                                   : ClassNames(builder.InlineParsers);
}

// Where `name` stands in `names`, or -1.
int IndexOf(const std::vector<std::string>& names, std::string_view name) {
  const auto found = std::find(names.begin(), names.end(), name);
  return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

class ParserPlacementTest : public testing::TestWithParam<PlacementCase> {};

TEST_P(ParserPlacementTest, TheParserStandsOnceInItsPlace) {
  const PlacementCase& c = GetParam();
  const std::vector<std::string> names = ListAfterTwoSetups(c.Keywords, c.Kind);
  ASSERT_EQ(std::count(names.begin(), names.end(), c.Parser), 1) << c.Parser;
  const int index = IndexOf(names, c.Parser);
  const int anchor = IndexOf(names, c.Anchor);
  switch (c.Where) {
    case Place::First:
      EXPECT_EQ(index, 0);
      break;
    case Place::Last:
      EXPECT_EQ(index, static_cast<int>(names.size()) - 1);
      break;
    case Place::Before:
      ASSERT_GE(anchor, 0) << c.Anchor;
      EXPECT_EQ(index + 1, anchor);
      break;
    case Place::After:
      ASSERT_GE(anchor, 0) << c.Anchor;
      EXPECT_EQ(index, anchor + 1);
      break;
  }
}

// One row per parser a family puts in `BlockParsers` or `InlineParsers`.
const PlacementCase kPlacements[] = {
    PlacementCase{"emojis", ParserKind::Inline, "EmojiParser", Place::First, ""},
    PlacementCase{"autolinks", ParserKind::Inline, "AutoLinkParser", Place::First, ""},
    PlacementCase{"attributes", ParserKind::Inline, "GenericAttributesParser", Place::First, ""},
    PlacementCase{"mathematics", ParserKind::Inline, "MathInlineParser", Place::First, ""},
    PlacementCase{"mathematics", ParserKind::Block, "MathBlockParser", Place::First, ""},
    PlacementCase{"tasklists", ParserKind::Inline, "TaskListInlineParser", Place::Before,
                  "LinkInlineParser"},
    PlacementCase{"alerts", ParserKind::Inline, "AlertInlineParser", Place::Before,
                  "LinkInlineParser"},
    PlacementCase{"footnotes", ParserKind::Inline, "FootnoteReferenceParser", Place::Before,
                  "LinkInlineParser"},
    PlacementCase{"footnotes", ParserKind::Block, "FootnoteParser", Place::First, ""},
    PlacementCase{"smartypants", ParserKind::Inline, "SmartyPantsInlineParser", Place::After,
                  "CodeInlineParser"},
    PlacementCase{"pipetables", ParserKind::Inline, "PipeTableParser", Place::Before,
                  "EmphasisInlineParser"},
    PlacementCase{"emphasisextras", ParserKind::Inline, "CodeLikePlusParser", Place::Before,
                  "EmphasisInlineParser"},
    PlacementCase{"pipetables", ParserKind::Block, "PipeTableBlockParser", Place::First, ""},
    PlacementCase{"gridtables", ParserKind::Block, "GridTableParser", Place::First, ""},
    PlacementCase{"yaml", ParserKind::Block, "YamlFrontMatterParser", Place::Before,
                  "ThematicBreakParser"},
    PlacementCase{"abbreviations", ParserKind::Block, "AbbreviationParser", Place::Last, ""},
    PlacementCase{"definitionlists", ParserKind::Block, "DefinitionListParser", Place::First, ""},
    PlacementCase{"customcontainers", ParserKind::Block, "CustomContainerParser", Place::First, ""},
    PlacementCase{"figures", ParserKind::Block, "FigureBlockParser", Place::First, ""},
    PlacementCase{"footers", ParserKind::Block, "FooterBlockParser", Place::First, ""},
    // Both open at '^': the footer parser goes just after the figure parser.
    PlacementCase{"figures+footers", ParserKind::Block, "FooterBlockParser", Place::After,
                  "FigureBlockParser"},
    PlacementCase{"gfm-pipetables", ParserKind::Inline, "PipeTableParser", Place::Before,
                  "EmphasisInlineParser"},
    PlacementCase{"gfm-pipetables", ParserKind::Block, "PipeTableBlockParser", Place::First, ""},
};

// The keywords whose families put no parser in either list (they set switches, subscribe to
// events, add item parsers or renderers).
constexpr std::string_view kNoParser[] = {
    "common",        "hardlinebreak",   "globalization",   "citations",         "listextras",
    "bootstrap",     "medialinks",      "autoidentifiers", "diagrams",          "nofollowlinks",
    "noopenerlinks", "noreferrerlinks", "nohtml",          "nonascii-noescape",
};

INSTANTIATE_TEST_SUITE_P(Families, ParserPlacementTest, testing::ValuesIn(kPlacements),
                         [](const testing::TestParamInfo<PlacementCase>& info) {
                           std::string name(info.param.Keywords);
                           for (char& ch : name) {
                             if (ch == '+' || ch == '-') ch = '_';
                           }
                           return name + "_" + std::string(info.param.Parser);
                         });

// The class names `keywords` adds to the builder's list of `kind`, in order.
std::vector<std::string> AddedParsers(std::string_view keywords, ParserKind kind) {
  const std::vector<std::string> core = ListAfterTwoSetups("", kind);
  std::vector<std::string> added;
  for (const std::string& name : ListAfterTwoSetups(keywords, kind)) {
    if (IndexOf(core, name) < 0) added.push_back(name);
  }
  std::sort(added.begin(), added.end());
  return added;
}

// A new keyword has rows for the parsers it adds, or stands among those that add none: a
// missing row fails here. The rows of a keyword name every parser it adds, and no other.
TEST(ParserPlacementTest, EveryKeywordHasARowForEachParserItAdds) {
  for (const std::string_view keyword : TableKeywords()) {
    SCOPED_TRACE(keyword);
    for (const ParserKind kind : {ParserKind::Block, ParserKind::Inline}) {
      std::vector<std::string> rows;
      for (const PlacementCase& c : kPlacements) {
        if (c.Keywords == keyword && c.Kind == kind) rows.emplace_back(c.Parser);
      }
      std::sort(rows.begin(), rows.end());
      EXPECT_EQ(AddedParsers(keyword, kind), rows)
          << (kind == ParserKind::Block ? "block" : "inline") << " parsers";
    }
    bool hasRow = false;
    for (const PlacementCase& c : kPlacements) hasRow = hasRow || c.Keywords == keyword;
    ExpectRowOrNone(keyword, hasRow, kNoParser);
  }
}

// The keywords that switch on other families add only parsers that have rows.
TEST(ParserPlacementTest, AKeywordOfOtherFamiliesAddsOnlyParsersWithRows) {
  for (const std::string_view keyword : kKeywordsOfOtherFamilies) {
    SCOPED_TRACE(keyword);
    for (const ParserKind kind : {ParserKind::Block, ParserKind::Inline}) {
      for (const std::string& name : AddedParsers(keyword, kind)) {
        bool hasRow = false;
        for (const PlacementCase& c : kPlacements) hasRow = hasRow || c.Parser == name;
        EXPECT_TRUE(hasRow) << name;
      }
    }
  }
}

}  // namespace
}  // namespace ZarodorTests
