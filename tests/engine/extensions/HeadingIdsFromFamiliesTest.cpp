// A heading's identifier takes the text each inline family shows in it: a family whose inline
// shows text registers how that text reads (its `Syntax::Capabilities::IdText`), or a heading of
// it gets none of that text. Every keyword has a sample here or stands among those whose
// families show no text of their own in a heading.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/Markdown.h"
#include "tests/engine/extensions/ExtensionTestPipelines.h"
#include "tests/engine/extensions/KeywordTables.h"

namespace ZarodorTests {
namespace {

struct HeadingSample {
  std::string_view Keywords;
  /// A text whose first heading holds the family's syntax.
  std::string_view Markdown;
  std::string_view Id;
};

constexpr HeadingSample kSamples[] = {
    {"mathematics", "# $x+y$", "xy"},
    {"abbreviations", "*[HTML]: Hyper Text\n\n# HTML", "html"},
    {"autolinks", "# www.example.com", "www.example.com"},
    {"emphasisextras", "# ~~gone~~ ==marked== ++ins++ ^sup^ ~sub~", "gone-marked-ins-sup-sub"},
    {"citations", "# \"\"cited\"\"", "cited"},
    {"customcontainers", "# ::marked::", "marked"},
    {"smartypants", "# \"Quoted\" -- text", "quoted-text"},
    {"medialinks", "# ![clip](https://www.youtube.com/watch?v=abc)", "clip"},
    // A picture has no letters; the word beside it stays.
    {"emojis", "# :smile: face", "face"},
    // A reference mark is no part of the heading's name.
    {"footnotes", "# Note[^1]\n\n[^1]: x", "note"},
};

// The keywords whose families show no text of their own in a heading (block families, switches,
// renderers, markers read only elsewhere, an identifier given by hand).
constexpr std::string_view kNoHeadingText[] = {
    "common",
    "alerts",
    "pipetables",
    "gfm-pipetables",
    "listextras",
    "hardlinebreak",
    "globalization",
    "footers",
    "attributes",
    "gridtables",
    "definitionlists",
    "figures",
    "bootstrap",
    "autoidentifiers",
    "tasklists",
    "diagrams",
    "nofollowlinks",
    "noopenerlinks",
    "noreferrerlinks",
    "nohtml",
    "yaml",
    "nonascii-noescape",
};

// The id of the first heading of `html`, or "(none)".
std::string FirstHeadingId(const std::string& html) {
  const std::size_t heading = html.find("<h1 id=\"");
  if (heading == std::string::npos) return "(none)";
  const std::size_t start = heading + 8;
  return html.substr(start, html.find('"', start) - start);
}

TEST(HeadingIdsFromFamiliesTest, AHeadingOfEachFamilysSampleGetsAnIdFromItsText) {
  for (const HeadingSample& sample : kSamples) {
    SCOPED_TRACE(sample.Keywords);
    const auto pipeline = PipelineFor("autoidentifiers+" + std::string(sample.Keywords));
    const std::string html = Zarodor::Markdown::ToHtml(sample.Markdown, pipeline);
    EXPECT_EQ(FirstHeadingId(html), sample.Id) << html;
  }
}

// A new keyword has a sample or stands among those without one: a missing row fails here.
TEST(HeadingIdsFromFamiliesTest, EveryKeywordHasASampleOrNone) {
  for (const std::string_view keyword : TableKeywords()) {
    bool hasRow = false;
    for (const HeadingSample& sample : kSamples) hasRow = hasRow || sample.Keywords == keyword;
    ExpectRowOrNone(keyword, hasRow, kNoHeadingText);
  }
}

}  // namespace
}  // namespace ZarodorTests
