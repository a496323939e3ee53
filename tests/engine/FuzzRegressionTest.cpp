// Every input kept in tests/fuzz/regressions through the fuzzer's pipelines: the default one,
// the one with precise positions, the converter's set ("advanced") and every keyword at once
// (tests/fuzz/every-keyword.txt). No error other than the depth limit (and, in the sanitizer
// build, no sanitizer report). The inputs named in tests/fuzz/known-failures.txt still fail
// through an extension pipeline and go through the core's only.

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
#include "engine/helpers/Exceptions.h"
#include "engine/helpers/ThrowHelper.h"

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
      KeywordPipeline("advanced"),
      KeywordPipeline(*Words(FuzzDirectory() / "every-keyword.txt").begin())};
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

}  // namespace
}  // namespace ZarodorTests
