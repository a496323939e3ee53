// Every example of the extension fixtures (tests/data/extensions/<family>.txt) through
// Markdown::ToHtml with the pipeline its keywords configure, compared byte for byte; and each
// example, alone, between fillers longer than a streaming step and before a filler and itself
// again, gives the same bytes on every road: after the whole parse, in stages, and through a
// writer that takes the page in pieces.
//
// A fixture is written like the CommonMark examples (tests/engine/ExampleFile.h); its keywords
// are in `Configure` syntax.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Markdown.h"
#include "engine/MarkdownExtensions.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/helpers/FastStringWriter.h"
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

// The HTML of `text` through `Markdown::WriteHtml` into a writer that streams through a small
// buffer (the road that hands the page on as it grows).
std::string ThroughStreamingWriter(const std::string& text,
                                   const std::shared_ptr<Zarodor::MarkdownPipeline>& pipeline) {
  std::string streamed;
  Zarodor::Helpers::FastStringWriter writer;
  writer.StreamTo([&streamed](std::string_view part) { streamed += part; }, 1024);
  Zarodor::Markdown::WriteHtml(text, writer, pipeline);
  return streamed;
}

TEST_P(ExtensionFixtures, RoadsAgree) {
  const FileExample& example = GetParam().Example;
  Zarodor::MarkdownPipelineBuilder builder;
  Zarodor::MarkdownExtensions::Configure(builder, std::string_view(example.Keywords));
  const auto pipeline = builder.Build();
  // Fillers longer than a step of the streaming road, so the example's blocks are handed over
  // in the middle of the document; and the example again a step after its first copy, so what
  // it defines comes a step after the first copy's uses.
  std::string filler;
  for (int i = 0; i < 1500; ++i) filler += "filler text\n\n";
  for (const std::string& text : {example.Markdown, filler + example.Markdown + "\n\n" + filler,
                                  example.Markdown + "\n\n" + filler + example.Markdown}) {
    const std::string whole = Zarodor::Markdown::ToHtml(
        *Zarodor::Parsers::MarkdownParser::Parse(text, pipeline), pipeline);
    EXPECT_TRUE(Zarodor::Markdown::ToHtml(text, pipeline) == whole) << "Markdown:\n" << text;
    EXPECT_TRUE(ThroughStreamingWriter(text, pipeline) == whole) << "Markdown:\n" << text;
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
