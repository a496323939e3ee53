// Every input kept in tests/fuzz/regressions through the fuzzer's pipelines: the default one,
// the one with precise positions, the converter's set ("advanced") and every keyword at once
// (tests/fuzz/EveryKeyword.h, which `md2html --list-extensions` prints for the fuzzer). No error
// other than the depth limit (and, in the sanitizer build, no sanitizer report). The inputs named
// in tests/fuzz/known-failures.txt still fail through an extension pipeline and go through the
// core's only.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Markdown.h"
#include "engine/MarkdownExtensions.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/tables/PipeTableExtension.h"
#include "engine/helpers/Exceptions.h"
#include "engine/helpers/ThrowHelper.h"
#include "tests/fuzz/EveryKeyword.h"

namespace ZarodorTests {
namespace {

const std::filesystem::path& FuzzDirectory() {
  static const std::filesystem::path directory =
      std::filesystem::path(PELVAR_TEST_DATA_DIR) / ".." / "fuzz";
  return directory;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The words of a list file, '#' comments left out.
std::set<std::string> Words(const std::filesystem::path& path) {
  std::set<std::string> words;
  std::istringstream lines(ReadFile(path));
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream parts(line.substr(0, line.find('#')));
    std::string word;
    while (parts >> word) words.insert(word);
  }
  return words;
}

std::shared_ptr<Zarodor::MarkdownPipeline> KeywordPipeline(const std::string& keywords) {
  Zarodor::MarkdownPipelineBuilder builder;
  Zarodor::MarkdownExtensions::Configure(builder, std::string_view(keywords));
  return builder.Build();
}

void ExpectConverts(const std::string& markdown,
                    const std::shared_ptr<Zarodor::MarkdownPipeline>& pipeline,
                    const std::filesystem::path& path) {
  try {
    Zarodor::Markdown::ToHtml(markdown, pipeline);
  } catch (const Zarodor::Helpers::ArgumentException& error) {
    EXPECT_EQ(std::string(error.what()), Zarodor::Helpers::ThrowHelper::DepthLimitMessage) << path;
  } catch (const std::exception& error) {
    ADD_FAILURE() << path << ": " << error.what();
  }
}

TEST(FuzzRegressionTest, KeptInputsConvert) {
  Zarodor::MarkdownPipelineBuilder builder;
  builder.PreciseSourceLocation = true;
  builder.TrackTrivia = true;
  const std::vector<std::shared_ptr<Zarodor::MarkdownPipeline>> core = {nullptr, builder.Build()};
  const std::vector<std::shared_ptr<Zarodor::MarkdownPipeline>> extensions = {
      KeywordPipeline("advanced"), KeywordPipeline(EveryKeyword())};
  const std::set<std::string> knownFailures = Words(FuzzDirectory() / "known-failures.txt");

  const std::filesystem::path directory = FuzzDirectory() / "regressions";
  ASSERT_TRUE(std::filesystem::is_directory(directory)) << directory;
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    if (!entry.is_regular_file()) continue;
    const std::string markdown = ReadFile(entry.path());
    for (const auto& pipeline : core) ExpectConverts(markdown, pipeline, entry.path());
    if (!knownFailures.contains(entry.path().filename().string())) {
      for (const auto& pipeline : extensions) ExpectConverts(markdown, pipeline, entry.path());
    }
    ++count;
  }
  EXPECT_GT(count, 0);
}

// The widest pipeline the fuzzer runs holds every keyword of the engine, a new family's too.
TEST(FuzzRegressionTest, EveryKeywordOfTheEngineIsFuzzed) {
  std::set<std::string> fuzzed;
  std::istringstream parts(EveryKeyword());
  for (std::string keyword; std::getline(parts, keyword, '+');) {
    EXPECT_TRUE(fuzzed.insert(keyword).second) << keyword << " twice";
  }
  const std::vector<std::string_view> keywords = Zarodor::MarkdownExtensions::Keywords();
  ASSERT_FALSE(keywords.empty());
  for (const std::string_view keyword : keywords) {
    EXPECT_TRUE(fuzzed.contains(std::string(keyword))) << keyword;
  }
  EXPECT_EQ(fuzzed.size(), keywords.size());
}

// Applied at once, every keyword keeps its options: the gfm pipe tables' count of columns from
// the header survives `advanced` and `pipetables`, which add pipe tables with defaults.
TEST(FuzzRegressionTest, EveryKeywordAtOnceKeepsTheVariantsOptions) {
  Zarodor::MarkdownPipelineBuilder builder;
  Zarodor::MarkdownExtensions::Configure(builder, std::string_view(EveryKeyword()));
  const auto* tables = builder.Extensions.Find<Zarodor::Extensions::Tables::PipeTableExtension>();
  ASSERT_NE(tables, nullptr);
  EXPECT_TRUE(tables->Options.ColumnCountFromHeader);
}

}  // namespace
}  // namespace ZarodorTests
