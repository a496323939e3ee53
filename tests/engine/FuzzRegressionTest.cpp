// Every input kept in tests/fuzz/regressions through the fuzzer's pipelines (the default one,
// one with precise positions and trivia, and the converter's extension set): no error other
// than the depth limit (and, in the sanitizer build, no sanitizer report).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/Markdown.h"
#include "engine/MarkdownExtensions.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/helpers/Exceptions.h"
#include "engine/helpers/ThrowHelper.h"

namespace ZarodorTests {
namespace {

TEST(FuzzRegressionTest, KeptInputsConvert) {
  Zarodor::MarkdownPipelineBuilder builder;
  builder.PreciseSourceLocation = true;
  builder.TrackTrivia = true;
  const auto positions = builder.Build();
  Zarodor::MarkdownPipelineBuilder advancedBuilder;
  Zarodor::MarkdownExtensions::Configure(advancedBuilder, "advanced");
  const auto advanced = advancedBuilder.Build();
  const std::filesystem::path directory =
      std::filesystem::path(PELVAR_TEST_DATA_DIR) / ".." / "fuzz" / "regressions";
  ASSERT_TRUE(std::filesystem::is_directory(directory)) << directory;
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string markdown((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    for (const auto& pipeline :
         {std::shared_ptr<Zarodor::MarkdownPipeline>(), positions, advanced}) {
      try {
        Zarodor::Markdown::ToHtml(markdown, pipeline);
      } catch (const Zarodor::Helpers::ArgumentException& error) {
        EXPECT_EQ(std::string(error.what()), Zarodor::Helpers::ThrowHelper::DepthLimitMessage)
            << entry.path();
      } catch (const std::exception& error) {
        ADD_FAILURE() << entry.path() << ": " << error.what();
      }
    }
    ++count;
  }
  EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace ZarodorTests
