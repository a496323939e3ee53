// Every example of the extension fixtures (tests/data/extensions/<family>.txt) through
// Markdown::ToHtml with the pipeline its keywords configure, compared byte for byte; and each
// example, alone and between enough paragraphs for several stages, gives the same bytes whether
// its top-level blocks are written as their inlines are done or after the whole parse.
//
// A fixture is written like the CommonMark examples (tests/engine/ExampleFile.h); its keywords
// are in `Configure` syntax.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Markdown.h"
#include "engine/MarkdownExtensions.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/parsers/MarkdownParser.h"
#include "engine/syntax/MarkdownDocument.h"
#include "tests/engine/ExampleFile.h"

namespace ZarodorTests {
namespace {

struct FixtureExample {
  std::string Family;  // the fixture file's stem
  FileExample Example;
};

void PrintTo(const FixtureExample& fixture, std::ostream* out) {
  *out << fixture.Family << ".txt:" << fixture.Example.Line << " [" << fixture.Example.Keywords
       << "]";
}

const std::vector<FixtureExample>& Examples() {
  static const std::vector<FixtureExample> examples = [] {
    std::vector<FixtureExample> result;
    const std::filesystem::path folder = PELVAR_TEST_DATA_DIR "/extensions";
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      if (entry.path().extension() == ".txt") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
      for (FileExample& example : ReadExampleFile(file)) {
        result.push_back(FixtureExample{file.stem().string(), std::move(example)});
      }
    }
    return result;
  }();
  return examples;
}

class ExtensionFixtures : public testing::TestWithParam<FixtureExample> {};

TEST_P(ExtensionFixtures, RendersTheExpectedHtml) {
  const FileExample& example = GetParam().Example;
  Zarodor::MarkdownPipelineBuilder builder;
  Zarodor::MarkdownExtensions::Configure(builder, std::string_view(example.Keywords));
  const std::string html = Zarodor::Markdown::ToHtml(example.Markdown, builder.Build());
  EXPECT_EQ(html, example.Html) << "Markdown:\n" << example.Markdown;
}

TEST_P(ExtensionFixtures, StagedAndWholeTreeRoadsAgree) {
  const FileExample& example = GetParam().Example;
  Zarodor::MarkdownPipelineBuilder builder;
  Zarodor::MarkdownExtensions::Configure(builder, std::string_view(example.Keywords));
  const auto pipeline = builder.Build();
  // More paragraphs on each side than one stage takes, so the example's blocks are handed over
  // in the middle of the document.
  std::string filler;
  for (int i = 0; i < 100; ++i) filler += "filler text\n\n";
  for (const std::string& text : {example.Markdown, filler + example.Markdown + "\n\n" + filler}) {
    const std::string whole = Zarodor::Markdown::ToHtml(
        *Zarodor::Parsers::MarkdownParser::Parse(text, pipeline), pipeline);
    EXPECT_TRUE(Zarodor::Markdown::ToHtml(text, pipeline) == whole) << "Markdown:\n" << text;
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ExtensionFixtures, testing::ValuesIn(Examples()),
                         [](const testing::TestParamInfo<FixtureExample>& info) {
                           std::string name = info.param.Family + "_line" +
                                              std::to_string(info.param.Example.Line);
                           std::replace_if(
                               name.begin(), name.end(),
                               [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
                               '_');
                           return name;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ExtensionFixtures);

}  // namespace
}  // namespace ZarodorTests
