// What the author wrote reaches the page with the converter's extension set on: ordinary lines
// that only look like a family's syntax (signatures with braces, `std::vector`, `C++11`, `a==b`,
// `$5 and $10`, docstrings, wrapped initials) read the same as without that family, and in
// documents that mix every family's syntax with prose, every word of content appears once and in
// its place.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Markdown.h"
#include "engine/MarkdownPipeline.h"
#include "tests/engine/extensions/ExtensionTestPipelines.h"
#include "tests/engine/extensions/Tokens.h"

namespace ZarodorTests {
namespace {

// The converter's set (the "advanced" keyword), family by family, in its order.
constexpr std::string_view ConverterFamilies[] = {
    "alerts",          "abbreviations",  "autoidentifiers", "citations",  "customcontainers",
    "definitionlists", "emphasisextras", "figures",         "footers",    "footnotes",
    "gridtables",      "mathematics",    "medialinks",      "pipetables", "listextras",
    "tasklists",       "diagrams",       "autolinks",       "attributes"};

/// The converter's set without `family` (all of it for an empty name).
std::string ConverterSetWithout(std::string_view family) {
  std::string keywords;
  for (const std::string_view name : ConverterFamilies) {
    if (name == family) continue;
    if (!keywords.empty()) keywords += '+';
    keywords += name;
  }
  return keywords;
}

/// The words a reader sees: the rendering without tags, any tag left stripped, white space
/// collapsed.
std::string VisibleText(const std::shared_ptr<Zarodor::MarkdownPipeline>& pipeline,
                        std::string_view markdown) {
  const std::string bare = RenderWithoutTags(pipeline, markdown);
  std::string text;
  bool inTag = false;
  for (const char c : bare) {
    if (c == '<') inTag = true;
    if (!inTag) {
      const bool space = c == ' ' || c == '\n' || c == '\t' || c == '\r';
      if (!space) {
        text += c;
      } else if (!text.empty() && text.back() != ' ') {
        text += ' ';
      }
    }
    if (c == '>') inTag = false;
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The list above is the converter's set: the page that uses every extension comes out the same.
TEST(TextSurvivesFamilies, AreTheConverterSet) {
  std::ifstream file(PELVAR_TEST_DATA_DIR "/pages/every-extension.md", std::ios::binary);
  const std::string page((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(page.empty());
  EXPECT_EQ(Zarodor::Markdown::ToHtml(page, PipelineFor(ConverterSetWithout(""))),
            Zarodor::Markdown::ToHtml(page, PipelineFor("advanced")));
}

struct OrdinaryLine {
  const char* Family;  // the family whose syntax the line resembles
  const char* Markdown;
};

void PrintTo(const OrdinaryLine& line, std::ostream* out) {
  *out << line.Family << ": " << line.Markdown;
}

const OrdinaryLine kOrdinaryLines[] = {
    {"attributes", "### cliui({width: integer})\n"},
    {"attributes", "#### `toBase64(arr, { padding = true })`\n"},
    {"attributes", "## parseArgs(args, opts={})\n"},
    {"attributes", "import type { type a } from x\n"},
    {"attributes", "* `options` {Object}\n"},
    {"attributes", "(the short of x {Sunday})\n"},
    {"attributes", "function f(a) { return a; } is called later\n"},
    {"attributes", "| a | b |\n|---|---|\n| function() { return true }; | x |\n"},
    {"customcontainers", "like std::ostream, std::cout, etc\n"},
    {"customcontainers", "Dist::Zilla and v8::Isolate::GetCurrent()\n"},
    {"emphasisextras", "use C++11 ABI with libstdc++\n"},
    {"emphasisextras", "if a==b and c==d\n"},
    {"emphasisextras", "use '===' instead of '=='\n"},
    {"emphasisextras", "from 1 to 2^16-1.\nfrom 0 to 2^32-1.\n"},
    {"emphasisextras", "ask a~b and c~d about it\n"},
    {"citations", "Use \"\"\"docstring\"\"\" for docs, then call f().\n"},
    {"mathematics", "It costs $5 and $10.\n"},
    {"mathematics", "echo ${HOME} and ${PATH}\n"},
    {"mathematics", "the path _$folder$ here\n"},
    {"listextras", "[Isaac\nZ. Schlueter](https://izs.me)\n"},
    {"pipetables", "Name | Value\nThe *quick* |\nfox | dog\n"},
    {"pipetables", "Pros | Cons\n| **Important**: read this first.\n"},
    {"pipetables", "Text with | pipes | inside a line\n"},
    {"definitionlists", "Term\n:   \nmore text\n"},
    {"autoidentifiers", "#### .get(key, [options])\n\n#### Options\n"},
    {"autoidentifiers", "- [.get(key, [options])](#getkey-options)\n\n#### Options\n"},
};

class TextSurvivesTest : public testing::TestWithParam<OrdinaryLine> {};

TEST_P(TextSurvivesTest, ReadsAsWithoutTheFamily) {
  static const auto converter = PipelineFor(ConverterSetWithout(""));
  const auto without = PipelineFor(ConverterSetWithout(GetParam().Family));
  const std::string_view markdown = GetParam().Markdown;
  EXPECT_EQ(VisibleText(converter, markdown), VisibleText(without, markdown))
      << "Markdown:\n"
      << markdown << "HTML:\n"
      << Zarodor::Markdown::ToHtml(markdown, converter);
}

INSTANTIATE_TEST_SUITE_P(OrdinaryLines, TextSurvivesTest, testing::ValuesIn(kOrdinaryLines));

// Random documents: blocks of every family's syntax with prose between, every word of content a
// token of its own ("zq" and four digits), numbered in the order the page shows them.
//
// In the templates "@" stands for a token and "%" for a few words of prose, filled from left to
// right; prose words carry inline syntax of the core and the families now and then ("@" again).
constexpr const char* kBlockTemplates[] = {
    "# %\n",
    "## % {#custom-id}\n",
    "| @ | @ |\n|---|:---:|\n| @ | @ |\n",
    "+--------+--------+\n| @ | @ |\n+========+========+\n| @ | @ |\n+--------+--------+\n",
    "> [!NOTE]\n> %\n",
    "- [ ] %\n- [x] %\n",
    "a. %\nb. %\n",
    "%\n:   %\n",
    "::: note\n%\n:::\n",
    "^^^\n%\n^^^ %\n",
    "^^ %\n",
    "$$\n@ + @\n$$\n",
    "```mermaid\n@\n```\n",
    "> %\n",
    "1. %\n2. %\n",
    "% {.note}\n",
    "%\n",
    "%\n%\n",
};

constexpr const char* kWordTemplates[] = {
    "*@*",
    "**@**",
    "`@`",
    "~~@~~",
    "==@==",
    "++@++",
    "H~@~",
    "x^@^",
    "\"\"@\"\"",
    "$@$",
    "[@](https://example.org/a)",
    "https://example.org/@",
    "@ HTML",
    "std::@",
    "C++@",
    "{@}",
    "$@ and $@",
    "@",
    "@",
    "@",
    "@",
    "@",
};

class TokenDocument {
 public:
  explicit TokenDocument(unsigned seed) : random_(seed) {}

  /// The document: its blocks, then an abbreviation's definition and the footnotes' texts, whose
  /// tokens come after the body's as the page shows them.
  std::string Build() {
    const int blocks = Pick(4, 12);
    for (int i = 0; i < blocks; ++i) {
      Fill(kBlockTemplates[Pick(0, std::size(kBlockTemplates) - 1)]);
      text_ += "\n";
    }
    text_ += "*[HTML]: Hyper Text Markup Language\n\n";
    for (int note = 0; note < notesMade_; ++note) {
      text_ += "[^n" + std::to_string(note) + "]: " + Token() + "\n\n";
    }
    return text_;
  }

  int Tokens() const { return next_; }

 private:
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  std::string Token() {
    char word[8];
    std::snprintf(word, sizeof word, "zq%04d", next_++);
    return word;
  }

  void Fill(std::string_view pattern) {
    for (const char c : pattern) {
      if (c == '@') {
        text_ += Token();
      } else if (c == '%') {
        Prose(Pick(1, 6));
      } else {
        text_ += c;
      }
    }
  }

  void Prose(int words) {
    for (int i = 0; i < words; ++i) {
      if (i > 0) text_ += Pick(0, 5) == 0 ? ", " : " ";
      if (Pick(0, 9) == 0) {
        text_ += Token() + "[^n" + std::to_string(notesMade_++) + "]";
        continue;
      }
      Fill(kWordTemplates[Pick(0, std::size(kWordTemplates) - 1)]);
    }
  }

  std::mt19937 random_;
  std::string text_;
  int next_ = 0;
  int notesMade_ = 0;
};

TEST(TextSurvivesRandomDocuments, EveryWordOnceAndInOrder) {
  static const auto converter = PipelineFor(ConverterSetWithout(""));
  int failures = 0;
  for (unsigned seed = 1; seed <= 400 && failures < 3; ++seed) {
    TokenDocument document(seed);
    const std::string markdown = document.Build();
    const std::string text = VisibleText(converter, markdown);
    std::vector<int> seen;
    for (const std::string& token : TokensOf(text, "zq", TokenBounds::Anywhere))
      seen.push_back(std::stoi(token.substr(2)));
    std::vector<int> expected(document.Tokens());
    for (int i = 0; i < document.Tokens(); ++i) expected[i] = i;
    if (seen != expected) {
      failures++;
      ADD_FAILURE() << "seed " << seed << ": the words do not appear once each in order\n"
                    << "Markdown:\n"
                    << markdown << "HTML:\n"
                    << Zarodor::Markdown::ToHtml(markdown, converter);
    }
  }
}

}  // namespace
}  // namespace ZarodorTests
