// The CommonMark examples (tests/data/commonmark-0.31.2.json) through Markdown::ToHtml with the
// default pipeline. The renderers differ from the examples' HTML only in white space around
// block-level tags, so both sides are compared after NormaliseBlockWhitespace.
//
// tests/data/commonmark-known-failures.txt lists the examples that do not pass yet. It only
// shrinks: an example on the list that passes fails the test until it is taken off the list.

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Markdown.h"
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
