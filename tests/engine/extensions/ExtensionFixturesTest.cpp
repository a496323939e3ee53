// Every example of the extension fixtures (tests/data/extensions/<family>.txt) through
// Markdown::ToHtml with the pipeline its keywords configure, compared byte for byte.
//
// A fixture is written like the CommonMark examples: a line of 32 backticks and "example" opens
// an example, a line holding "." parts the Markdown from the expected HTML, and a line of 32
// backticks closes it; "→" stands for a tab on both sides. The keywords (`Configure` syntax) come
// after "example" on the opening line, else from the file's line `<!-- extensions: KEYWORDS -->`.
// Any other text is commentary.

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

namespace ZarodorTests {
namespace {

constexpr std::string_view Fence = "````````````````````````````````";
constexpr std::string_view ExampleOpening = "```````````````````````````````` example";
constexpr std::string_view Directive = "<!-- extensions: ";

struct FixtureExample {
  std::string Family;  // the fixture file's stem
  int Line = 0;        // the line of the opening fence
  std::string Keywords;
  std::string Markdown;
  std::string Html;
};

void PrintTo(const FixtureExample& example, std::ostream* out) {
  *out << example.Family << ".txt:" << example.Line << " [" << example.Keywords << "]";
}

std::string ShowTabs(std::string text) {
  static constexpr std::string_view Arrow = "\u2192";
  for (std::size_t at = text.find(Arrow); at != std::string::npos; at = text.find(Arrow, at + 1)) {
    text.replace(at, Arrow.size(), "\t");
  }
  return text;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

void ReadFixture(const std::filesystem::path& path, std::vector<FixtureExample>& examples) {
  std::ifstream in(path, std::ios::binary);
  const std::string family = path.stem().string();
  std::string defaultKeywords;
  std::string line;
  int lineNumber = 0;
  enum class Section { Outside, Markdown, Html } section = Section::Outside;
  FixtureExample current;
  while (std::getline(in, line)) {
    lineNumber++;
    if (section == Section::Outside) {
      if (line.starts_with(Directive)) {
        std::string_view rest = std::string_view(line).substr(Directive.size());
        rest = rest.substr(0, rest.find("-->"));
        defaultKeywords = Trim(rest);
      } else if (line.starts_with(ExampleOpening)) {
        const std::string_view own = Trim(std::string_view(line).substr(ExampleOpening.size()));
        current = FixtureExample{
            family, lineNumber, own.empty() ? defaultKeywords : std::string(own), {}, {}};
        section = Section::Markdown;
      }
    } else if (section == Section::Markdown && line == ".") {
      section = Section::Html;
    } else if (section == Section::Html && line == Fence) {
      current.Markdown = ShowTabs(std::move(current.Markdown));
      current.Html = ShowTabs(std::move(current.Html));
      examples.push_back(std::move(current));
      section = Section::Outside;
    } else {
      (section == Section::Markdown ? current.Markdown : current.Html) += line + "\n";
    }
  }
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
    for (const auto& file : files) ReadFixture(file, result);
    return result;
  }();
  return examples;
}

class ExtensionFixtures : public testing::TestWithParam<FixtureExample> {};

TEST_P(ExtensionFixtures, RendersTheExpectedHtml) {
  const FixtureExample& example = GetParam();
  Zarodor::MarkdownPipelineBuilder builder;
  Zarodor::MarkdownExtensions::Configure(builder, std::string_view(example.Keywords));
  const std::string html = Zarodor::Markdown::ToHtml(example.Markdown, builder.Build());
  EXPECT_EQ(html, example.Html) << "Markdown:\n" << example.Markdown;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ExtensionFixtures, testing::ValuesIn(Examples()),
                         [](const testing::TestParamInfo<FixtureExample>& info) {
                           std::string name =
                               info.param.Family + "_line" + std::to_string(info.param.Line);
                           std::replace_if(
                               name.begin(), name.end(),
                               [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
                               '_');
                           return name;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ExtensionFixtures);

}  // namespace
}  // namespace ZarodorTests
