// Inputs beyond the CommonMark examples where the reference implementations' output is known
// (tests/data/commonmark-corners.txt and its second and third sets, commonmark-corners-2.txt and
// commonmark-corners-3.txt, each kept whole as it was given), and the further edges the rules
// settle (tests/data/commonmark-edges.txt), through Markdown::ToHtml with the default pipeline and
// compared as the examples are, after NormaliseBlockWhitespace.
//
// tests/data/commonmark-corners-known-failures.txt lists the sections (by their code, "A1") that
// do not pass yet. It only shrinks: a listed section whose examples all pass fails the test until
// it is taken off the list.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Markdown.h"
#include "tests/engine/ExampleFile.h"
#include "tests/engine/HtmlWhitespaceNormaliser.h"

namespace ZarodorTests {
namespace {

/// The section's code: its title up to the first colon ("A1: List item ..." gives "A1").
std::string SectionCode(const FileExample& example) {
  return example.Section.substr(0, example.Section.find(':'));
}

const std::vector<FileExample>& Examples() {
  static const std::vector<FileExample> examples =
      ReadExampleFile(PELVAR_TEST_DATA_DIR "/commonmark-corners.txt");
  return examples;
}

const std::vector<FileExample>& SecondExamples() {
  static const std::vector<FileExample> examples =
      ReadExampleFile(PELVAR_TEST_DATA_DIR "/commonmark-corners-2.txt");
  return examples;
}

const std::vector<FileExample>& ThirdExamples() {
  static const std::vector<FileExample> examples =
      ReadExampleFile(PELVAR_TEST_DATA_DIR "/commonmark-corners-3.txt");
  return examples;
}

const std::vector<FileExample>& EdgeExamples() {
  static const std::vector<FileExample> examples =
      ReadExampleFile(PELVAR_TEST_DATA_DIR "/commonmark-edges.txt");
  return examples;
}

const std::set<std::string>& KnownFailures() {
  static const std::set<std::string> codes = [] {
    std::set<std::string> result;
    std::ifstream in(PELVAR_TEST_DATA_DIR "/commonmark-corners-known-failures.txt");
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream words(line.substr(0, line.find('#')));
      std::string code;
      while (words >> code) result.insert(code);
    }
    return result;
  }();
  return codes;
}

bool Passes(const FileExample& example, std::string& html) {
  try {
    html = Zarodor::Markdown::ToHtml(example.Markdown);
  } catch (const std::exception& error) {
    html = std::string("threw: ") + error.what();
    return false;
  }
  return NormaliseBlockWhitespace(html) == NormaliseBlockWhitespace(example.Html);
}

class CommonMarkCornersTest : public ::testing::TestWithParam<FileExample> {};

TEST_P(CommonMarkCornersTest, MatchesReferenceHtml) {
  const FileExample& example = GetParam();
  std::string html;
  const bool passes = Passes(example, html);
  if (KnownFailures().contains(SectionCode(example))) GTEST_SKIP() << "section listed as failing";
  EXPECT_TRUE(passes) << example.Section << " (line " << example.Line << ")\n--- markdown ---\n"
                      << example.Markdown << "--- expected ---\n"
                      << example.Html << "--- actual ---\n"
                      << html;
}

std::string ExampleName(const ::testing::TestParamInfo<FileExample>& info) {
  return SectionCode(info.param) + "_line" + std::to_string(info.param.Line);
}

INSTANTIATE_TEST_SUITE_P(Corners, CommonMarkCornersTest, ::testing::ValuesIn(Examples()),
                         ExampleName);
INSTANTIATE_TEST_SUITE_P(SecondCorners, CommonMarkCornersTest,
                         ::testing::ValuesIn(SecondExamples()), ExampleName);
INSTANTIATE_TEST_SUITE_P(ThirdCorners, CommonMarkCornersTest, ::testing::ValuesIn(ThirdExamples()),
                         ExampleName);
INSTANTIATE_TEST_SUITE_P(Edges, CommonMarkCornersTest, ::testing::ValuesIn(EdgeExamples()),
                         ExampleName);

// The whole file is read, and the list of failing sections names only sections that still fail.
TEST(CommonMarkCornersSummary, KnownFailuresStillFail) {
  ASSERT_EQ(Examples().size(), 62u) << "the corners file is missing or incomplete";
  ASSERT_FALSE(SecondExamples().empty()) << "the second corners file is missing";
  ASSERT_FALSE(ThirdExamples().empty()) << "the third corners file is missing";
  ASSERT_FALSE(EdgeExamples().empty()) << "the edges file is missing";
  std::map<std::string, std::vector<int>> failing;
  for (const FileExample& example : Examples()) {
    std::string html;
    if (!Passes(example, html)) failing[SectionCode(example)].push_back(example.Line);
  }
  for (const auto& [code, lines] : failing) {
    std::cout << "[ corners ] " << code << " fails at lines";
    for (int line : lines) std::cout << ' ' << line;
    std::cout << '\n';
  }
  for (const std::string& code : KnownFailures()) {
    EXPECT_TRUE(failing.contains(code))
        << code << " passes now: take it off tests/data/commonmark-corners-known-failures.txt";
  }
}

}  // namespace
}  // namespace ZarodorTests
