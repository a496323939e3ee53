// The CommonMark examples (tests/data/commonmark-0.31.2.json) through Markdown::ToHtml with the
// default pipeline, on each of its roads. The renderers differ from the examples' HTML only in
// white space around block-level tags, so both sides are compared after NormaliseBlockWhitespace.
//
// tests/data/commonmark-known-failures.txt lists the examples that do not pass yet. It only
// shrinks: an example on the list that passes fails the test until it is taken off the list.

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Markdown.h"
#include "engine/helpers/FastStringWriter.h"
#include "engine/parsers/MarkdownParser.h"
#include "engine/syntax/MarkdownDocument.h"
#include "tests/engine/HtmlWhitespaceNormaliser.h"

namespace ZarodorTests {
namespace {

struct Example {
  int Number = 0;
  std::string Section;
  std::string Markdown;
  std::string Html;
};

// Test names and failure messages show the example's number, not its bytes.
void PrintTo(const Example& example, std::ostream* out) { *out << "example " << example.Number; }

const std::vector<Example>& Examples() {
  static const std::vector<Example> examples = [] {
    std::vector<Example> result;
    std::ifstream in(PELVAR_TEST_DATA_DIR "/commonmark-0.31.2.json");
    if (!in) return result;
    const nlohmann::json json = nlohmann::json::parse(in);
    for (const auto& item : json) {
      result.push_back(Example{item.at("example").get<int>(), item.at("section").get<std::string>(),
                               item.at("markdown").get<std::string>(),
                               item.at("html").get<std::string>()});
    }
    return result;
  }();
  return examples;
}

const std::set<int>& KnownFailures() {
  static const std::set<int> numbers = [] {
    std::set<int> result;
    std::ifstream in(PELVAR_TEST_DATA_DIR "/commonmark-known-failures.txt");
    std::string line;
    while (std::getline(in, line)) {
      const std::size_t hash = line.find('#');
      std::istringstream words(line.substr(0, hash));
      int number = 0;
      while (words >> number) result.insert(number);
    }
    return result;
  }();
  return numbers;
}

struct Outcome {
  std::string Html;
  std::string Error;
  bool Exact = false;
  bool Normalised = false;
};

Outcome Convert(const Example& example) {
  Outcome outcome;
  try {
    outcome.Html = Zarodor::Markdown::ToHtml(example.Markdown);
  } catch (const std::exception& error) {
    outcome.Error = error.what();
    return outcome;
  }
  outcome.Exact = outcome.Html == example.Html;
  outcome.Normalised =
      NormaliseBlockWhitespace(outcome.Html) == NormaliseBlockWhitespace(example.Html);
  return outcome;
}

class CommonMarkConformanceTest : public ::testing::TestWithParam<Example> {};

TEST_P(CommonMarkConformanceTest, MatchesReferenceHtml) {
  const Example& example = GetParam();
  const Outcome outcome = Convert(example);
  const bool known = KnownFailures().contains(example.Number);
  if (known) {
    if (outcome.Normalised) {
      FAIL() << "Example " << example.Number
             << " passes now: take it off tests/data/commonmark-known-failures.txt";
    }
    GTEST_SKIP() << "listed as not passing yet";
  }
  ASSERT_TRUE(outcome.Error.empty())
      << "Example " << example.Number << " (" << example.Section << ") threw: " << outcome.Error;
  EXPECT_TRUE(outcome.Normalised) << "Example " << example.Number << " (" << example.Section
                                  << ")\n--- markdown ---\n"
                                  << example.Markdown << "--- expected ---\n"
                                  << example.Html << "--- actual ---\n"
                                  << outcome.Html;
}

// The HTML of `text` through `Markdown::WriteHtml` into a writer that streams through a small
// buffer (the road that hands the page on as it grows).
std::string ThroughStreamingWriter(const std::string& text) {
  std::string streamed;
  Zarodor::Helpers::FastStringWriter writer;
  writer.StreamTo([&streamed](std::string_view part) { streamed += part; }, 1024);
  Zarodor::Markdown::WriteHtml(text, writer);
  return streamed;
}

// The roads give the same bytes on every example: the whole tree parsed first, and the text
// converted at once, which reads the blocks a step at a time and writes each as soon as it is
// closed (a block naming a definition not read yet is written once it is). The example also
// stands between fillers longer than a step, and before the filler and itself again, so its
// definitions come a step after its first copy's uses.
TEST_P(CommonMarkConformanceTest, RoadsAgree) {
  const Example& example = GetParam();
  std::string filler;
  for (int i = 0; i < 1500; ++i) filler += "filler text\n\n";
  for (const std::string& text : {example.Markdown, filler + example.Markdown + "\n\n" + filler,
                                  example.Markdown + "\n\n" + filler + example.Markdown}) {
    std::string whole;
    try {
      whole = Zarodor::Markdown::ToHtml(*Zarodor::Parsers::MarkdownParser::Parse(text));
    } catch (const std::exception&) {
      EXPECT_ANY_THROW(Zarodor::Markdown::ToHtml(text));
      continue;
    }
    EXPECT_TRUE(Zarodor::Markdown::ToHtml(text) == whole) << "Markdown:\n" << example.Markdown;
    EXPECT_TRUE(ThroughStreamingWriter(text) == whole) << "Markdown:\n" << example.Markdown;
  }
}

// The roads give the same page for `text`, which holds each link of `links` (its HTML).
void ExpectRoadsAgree(const std::string& text, std::initializer_list<std::string_view> links) {
  const std::string whole =
      Zarodor::Markdown::ToHtml(*Zarodor::Parsers::MarkdownParser::Parse(text));
  for (const std::string_view link : links) {
    EXPECT_NE(whole.find(link), std::string::npos) << link;
  }
  EXPECT_TRUE(Zarodor::Markdown::ToHtml(text) == whole);
  EXPECT_TRUE(ThroughStreamingWriter(text) == whole);
}

// A block whose leaves name definitions further down waits whole (a list whose last item names
// one, beside one it names that is never defined), and the blocks after it go on meanwhile.
TEST(CommonMarkRoads, BlocksNamingLaterDefinitionsWait) {
  std::string filler;
  for (int i = 0; i < 3000; ++i) filler += "filler *text*\n\n";
  const std::string text = "- [one](/1)\n- map[string] and [none]\n\n> [quoted][] [SS]\n\n" +
                           filler + "[string]: /s\n\n" + filler +
                           "> [quoted]: /q\n\n[\xE1\xBA\x9E]: /ss\n";
  ExpectRoadsAgree(
      text, {"<a href=\"/s\">string</a>", "<a href=\"/q\">quoted</a>", "<a href=\"/ss\">SS</a>"});
}

// Blocks of many stretches of lines, each stretch's blocks in an arena that goes once they are
// written: lists and quotes that span stretches, setext headings, blocks that wait for
// definitions a few blocks and several stretches down (their arenas stay until they are
// written), and definitions in a quote.
TEST(CommonMarkRoads, BlocksOfManyStretchesAgree) {
  std::string text = "[soon]\n\n- a [mid]\n";
  for (int i = 0; i < 20000; ++i) text += "- item *" + std::to_string(i) + "*\n";
  for (int i = 0; i < 20000; ++i) {
    text += "> quote " + std::to_string(i) + "\n" + (i % 7 == 0 ? ">\n> [d" : "> [x") +
            std::to_string(i) + "]: /u\n\nSetext\n---\n\n```\ncode\n```\n";
    if (i == 100) text += "[soon]: /soon\n\n";
    if (i == 10000) text += "[mid]: /mid\n\n";
    if (i == 15000) text += "- b [late]\n\n";
  }
  text += "[late]: /late\n";
  ExpectRoadsAgree(text, {"<a href=\"/late\">late</a>", "<a href=\"/soon\">soon</a>",
                          "<a href=\"/mid\">mid</a>"});
}

INSTANTIATE_TEST_SUITE_P(Spec, CommonMarkConformanceTest, ::testing::ValuesIn(Examples()),
                         [](const ::testing::TestParamInfo<Example>& info) {
                           return "Example" + std::to_string(info.param.Number);
                         });

TEST(CommonMarkConformanceSummary, CountsMatches) {
  ASSERT_EQ(Examples().size(), 652u) << "the examples file is missing or incomplete";
  int exact = 0;
  int normalised = 0;
  std::vector<int> failing;
  for (const Example& example : Examples()) {
    const Outcome outcome = Convert(example);
    exact += outcome.Exact ? 1 : 0;
    normalised += outcome.Normalised ? 1 : 0;
    if (!outcome.Normalised) failing.push_back(example.Number);
  }
  std::cout << "[ conformance ] " << normalised << " of " << Examples().size() << " examples pass, "
            << exact << " of them byte for byte\n";
  ::testing::Test::RecordProperty("passing", normalised);
  ::testing::Test::RecordProperty("exact", exact);

  // The list as it should read now, for whoever updates it.
  if (std::set<int>(failing.begin(), failing.end()) != KnownFailures()) {
    std::cout << "[ conformance ] not passing:";
    for (int number : failing) std::cout << ' ' << number;
    std::cout << '\n';
  }
}

}  // namespace
}  // namespace ZarodorTests
