#pragma once

// Reads a file of examples in the CommonMark example format: a line of 32 backticks and
// "example" opens an example, a line holding "." parts the Markdown from the expected HTML, and a
// line of 32 backticks closes it; "→" stands for a tab on both sides. The words after "example" on
// the opening line, else those of the file's line `<!-- extensions: WORDS -->`, are the example's
// keywords. A line starting with "## " names the section of the examples after it. Any other
// text is commentary.

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ZarodorTests {

struct FileExample {
  int Line = 0;  // the line of the opening fence
  std::string Section;
  std::string Keywords;
  std::string Markdown;
  std::string Html;
};

/// Test names and failure messages show where the example stands, not its bytes.
inline void PrintTo(const FileExample& example, std::ostream* out) {
  *out << example.Section << " (line " << example.Line << ")";
}

namespace ExampleFileDetail {

inline constexpr std::string_view Fence = "````````````````````````````````";
inline constexpr std::string_view ExampleOpening = "```````````````````````````````` example";
inline constexpr std::string_view Directive = "<!-- extensions: ";
inline constexpr std::string_view SectionMark = "## ";

inline std::string ShowTabs(std::string text) {
  static constexpr std::string_view Arrow = "\u2192";
  for (std::size_t at = text.find(Arrow); at != std::string::npos; at = text.find(Arrow, at + 1)) {
    text.replace(at, Arrow.size(), "\t");
  }
  return text;
}

inline std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace ExampleFileDetail

/// The examples of `path` in file order; none when it cannot be read.
inline std::vector<FileExample> ReadExampleFile(const std::filesystem::path& path) {
  using namespace ExampleFileDetail;
  std::vector<FileExample> examples;
  std::ifstream in(path, std::ios::binary);
  std::string defaultKeywords;
  std::string section;
  std::string line;
  int lineNumber = 0;
  enum class Part { Outside, Markdown, Html } part = Part::Outside;
  FileExample current;
  while (std::getline(in, line)) {
    lineNumber++;
    if (part == Part::Outside) {
      if (line.starts_with(Directive)) {
        std::string_view rest = std::string_view(line).substr(Directive.size());
        rest = rest.substr(0, rest.find("-->"));
        defaultKeywords = Trim(rest);
      } else if (line.starts_with(SectionMark)) {
        section = Trim(std::string_view(line).substr(SectionMark.size()));
      } else if (line.starts_with(ExampleOpening)) {
        const std::string_view own = Trim(std::string_view(line).substr(ExampleOpening.size()));
        current = FileExample{
            lineNumber, section, own.empty() ? defaultKeywords : std::string(own), {}, {}};
        part = Part::Markdown;
      }
    } else if (part == Part::Markdown && line == ".") {
      part = Part::Html;
    } else if (part == Part::Html && line == Fence) {
      current.Markdown = ShowTabs(std::move(current.Markdown));
      current.Html = ShowTabs(std::move(current.Html));
      examples.push_back(std::move(current));
      part = Part::Outside;
    } else {
      (part == Part::Markdown ? current.Markdown : current.Html) += line + "\n";
    }
  }
  return examples;
}

}  // namespace ZarodorTests
