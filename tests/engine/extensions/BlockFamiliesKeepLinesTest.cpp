// Random documents that mix a block family's syntax with prose, quotes, lists and code: every
// content line carries a token of its own, and the page must hold each token once, in the
// order of the source, with the family and without it. Seeded, so every run makes the same
// documents.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Markdown.h"
#include "engine/MarkdownPipeline.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "tests/engine/extensions/ExtensionTestPipelines.h"
#include "tests/engine/extensions/KeywordTables.h"
#include "tests/engine/extensions/Tokens.h"

namespace ZarodorTests {
namespace {

constexpr int DocumentsPerFamily = 300;

/// Builds one document: pieces of Markdown whose content lines take fresh tokens.
class DocumentWriter : public SeededChoices {
 public:
  explicit DocumentWriter(unsigned seed) : SeededChoices(seed) {}

  /// A fresh token for the main text ("w1", "w2", ...).
  std::string Word() {
    expected_.push_back("w" + std::to_string(++count_));
    return expected_.back();
  }
  /// A fresh token for text that may move to the page's end (footnotes): counted apart.
  std::string Note() {
    notes_.push_back("f" + std::to_string(++count_));
    return notes_.back();
  }
  /// A number for a label, unique in the document.
  int Label() { return ++count_; }

  /// `line` with each '@' replaced by a fresh `Word` and each '%' by a fresh `Note`, from left
  /// to right (the order of the source).
  std::string Fill(std::string_view line) {
    std::string filled;
    for (char c : line) {
      if (c == '@') {
        filled += Word();
      } else if (c == '%') {
        filled += Note();
      } else {
        filled += c;
      }
    }
    return filled;
  }

  /// Appends a piece's lines, sometimes inside a quote or a list item (every line marked, or
  /// the first only, so that the others are lazy).
  void Piece(const std::vector<std::string>& lines) {
    const int container = Pick(5);
    const bool lazy = Chance(30);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const bool marked = i == 0 || !lazy;
      const std::string line = Fill(lines[i]);
      if (container == 1 && marked) {
        text_ += line.empty() ? ">" : "> " + line;
      } else if (container == 2) {
        text_ += (i == 0 ? "- " : marked && !line.empty() ? "  " : "") + line;
      } else {
        text_ += line;
      }
      text_ += '\n';
    }
    if (Chance(60)) text_ += '\n';
  }
  /// Appends lines as they are, but for their tokens.
  void Raw(std::string_view lines) { text_ += Fill(lines); }

  /// A piece of prose, code or another core block.
  void Prose() {
    switch (Pick(7)) {
      case 0:
        Piece({"Some @ text", "and @ more"});
        break;
      case 1:
        Piece({"# Heading @"});
        break;
      case 2:
        Piece({"```", "code @", "```"});
        break;
      case 3:
        Piece({"    indented @"});
        break;
      case 4:
        Piece({"- item @", "- item @"});
        break;
      case 5:
        Piece({"---"});
        break;
      default:
        Piece({"line @"});
        break;
    }
  }

  std::string& Text() { return text_; }
  const std::vector<std::string>& Expected() const { return expected_; }
  const std::vector<std::string>& Notes() const { return notes_; }

 private:
  std::string text_;
  std::vector<std::string> expected_;
  std::vector<std::string> notes_;
  int count_ = 0;
};

using FamilyPiece = std::function<void(DocumentWriter&)>;

struct Family {
  const char* Keywords;
  FamilyPiece Write;
  bool CrLf = false;  // some documents end their lines with CR LF
};

void PrintTo(const Family& family, std::ostream* out) { *out << family.Keywords; }

void GridTable(DocumentWriter& w) {
  switch (w.Pick(6)) {
    case 0:
      w.Piece({"+---+---+", "| @ | @ |", "+===+===+", "| @ | @ |", "+---+---+"});
      break;
    case 1:
      w.Piece({"+---+", "| @ |", "+---+", "+ item @"});
      break;
    case 2:
      w.Piece({"+---+", "@ after", "==="});
      break;
    case 3:
      w.Piece({"+---+", "| @ |", "+---+", "    code @"});
      break;
    case 4:
      w.Piece({"+-", "# @", "text @"});
      break;
    default:
      w.Piece({"+---+---+", "| @ | @ |", "+   +---+", "| @"});
      break;
  }
}

void PipeTable(DocumentWriter& w) {
  switch (w.Pick(3)) {
    case 0:
      w.Piece({"Intro @", "| @ | @ |", "|---|---|", "| @ | @ |"});
      break;
    case 1:
      w.Piece({"@ | @", "--|--", "@ | @"});
      break;
    default:
      w.Piece({"| @ |", "| @ |"});
      break;
  }
}

void Footnote(DocumentWriter& w) {
  const std::string label = "[^" + std::to_string(w.Label()) + "]";
  w.Raw("See @" + label + "\n\n");
  // Only the top level holds footnotes: the definition is never put in a container.
  w.Raw(label + ": Note %\n");
  if (w.Chance(50)) w.Raw("    more %\n");
  // A footnote takes the lines below it up to a blank line and a line that is not indented.
  w.Raw("\nBack @\n\n");
}

void DefinitionList(DocumentWriter& w) {
  switch (w.Pick(3)) {
    case 0:
      w.Piece({"Term @", ":   Def @", "    more @"});
      break;
    case 1:
      w.Piece({"Term @", "", "~   Def @", "", ":   Other @"});
      break;
    default:
      w.Piece({"Term @", ": short @"});
      break;
  }
}

void CustomContainer(DocumentWriter& w) {
  switch (w.Pick(6)) {
    case 0:
      w.Piece({":::note", "inside @", ":::"});
      break;
    case 1:
      w.Piece({"::::outer", ":::inner", "deep @", ":::", "out @", "::::"});
      break;
    case 2:
      w.Piece({":::note", "```", ":::", "code @", "```", ":::"});
      break;
    case 3:
      w.Piece({"::: tip Title @ *and* @", "inside @", ":::"});
      break;
    case 4:
      w.Piece({"::::outer[Did @ know?]", ":::inner[@]", "deep @", "::::"});
      break;
    default:
      w.Piece({":::open", "left @"});
      break;
  }
}

void Alert(DocumentWriter& w) {
  // Alerts are quotes at the top level: written as they are.
  switch (w.Pick(3)) {
    case 0:
      w.Raw("> [!NOTE]\n> @ text\n\n");
      break;
    case 1:
      w.Raw("> [!TIP]\n> | @ | @ |\n> |---|---|\n> | @ | @ |\n\n");
      break;
    default:
      w.Raw("> [!WARNING]\n> Term @\n> :   Def @\n\n");
      break;
  }
}

void FrontMatter(DocumentWriter& w) {
  switch (w.Pick(3)) {
    case 0:
      w.Piece({"---", "@ quoted", "", "after @"});
      break;
    case 1:
      w.Piece({"...", "@"});
      break;
    default:
      w.Piece({"text @", "---"});
      break;
  }
}

void MathBlock(DocumentWriter& w) {
  switch (w.Pick(3)) {
    case 0:
      w.Piece({"$$", "@ + 1", "$$"});
      break;
    case 1:
      w.Piece({"$$", "@", "", "@ after"});
      break;
    default:
      w.Piece({"Text @", "$$", "@", "$$"});
      break;
  }
}

void Abbreviation(DocumentWriter& w) {
  // The definition writes nothing of its own; a word it names keeps its place.
  const std::string name = "AB" + std::to_string(w.Label());
  w.Raw("*[" + name + "]: Alpha Beta\n\n");
  w.Piece({"Use " + name + " @", "and @"});
}

void Figure(DocumentWriter& w) {
  switch (w.Pick(3)) {
    case 0:
      w.Piece({"^^^ @", "Inside @", "^^^ @"});
      break;
    case 1:
      w.Piece({"^^^", "> @", "", "- @", "^^^"});
      break;
    default:
      w.Piece({"^^^", "open @"});
      break;
  }
}

void Footer(DocumentWriter& w) {
  switch (w.Pick(2)) {
    case 0:
      w.Piece({"^^ @ by", "^^ @ more"});
      break;
    default:
      w.Piece({"Text @", "^^ @"});
      break;
  }
}

void ExpectKeepsLines(const Family& family,
                      const std::shared_ptr<Zarodor::MarkdownPipeline>& with) {
  const std::shared_ptr<Zarodor::MarkdownPipeline> without;
  for (int n = 0; n < DocumentsPerFamily; ++n) {
    DocumentWriter w(static_cast<unsigned>(n) * 7919u + 17u);
    const bool frontMatter = std::string_view(family.Keywords) == "yaml" && w.Chance(30);
    // Only front matter may open the text: a "---" written there by a piece would take lines
    // up to the next one out of the page, as front matter does.
    w.Raw(frontMatter ? "---\ntitle: front\n---\n" : "Start @\n\n");
    const int pieces = 2 + w.Pick(8);
    for (int p = 0; p < pieces; ++p) {
      if (w.Chance(50)) {
        family.Write(w);
      } else {
        w.Prose();
      }
    }
    std::string markdown = w.Text();
    if (family.CrLf && w.Chance(30)) {
      std::string crlf;
      for (char c : markdown) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
      markdown = crlf;
    }
    for (const auto& pipeline : {without, with}) {
      const std::string html = Zarodor::Markdown::ToHtml(markdown, pipeline);
      const char* which = pipeline == nullptr ? "without the family" : "with the family";
      EXPECT_EQ(TokensOf(html, "w"), w.Expected())
          << family.Keywords << ", " << which << ", document " << n << ":\n"
          << markdown << "\n---- html:\n"
          << html;
      // Footnotes move to the end of the page, and without the family their text stays where
      // it is: each once, in whatever place.
      std::vector<std::string> notes = TokensOf(html, "f");
      std::vector<std::string> expected = w.Notes();
      std::sort(notes.begin(), notes.end());
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(notes, expected) << family.Keywords << ", " << which << ", document " << n << ":\n"
                                 << markdown;
    }
  }
}

class BlockFamiliesKeepLines : public testing::TestWithParam<Family> {};

TEST_P(BlockFamiliesKeepLines, EveryLineOnceInOrder) {
  const Family& family = GetParam();
  ExpectKeepsLines(family, PipelineFor(family.Keywords));
}

// One row per keyword whose family adds block parsers (a keyword may go with others it meets).
const Family kFamilies[] = {
    Family{"gridtables", GridTable},
    Family{"pipetables", PipeTable, /*CrLf=*/true},
    Family{"gfm-pipetables", PipeTable},
    Family{"footnotes", Footnote},
    Family{"definitionlists", DefinitionList},
    Family{"customcontainers", CustomContainer},
    Family{"alerts+pipetables+definitionlists", Alert},
    Family{"yaml", FrontMatter},
    Family{"mathematics", MathBlock},
    Family{"abbreviations", Abbreviation},
    Family{"figures", Figure},
    Family{"footers", Footer},
};

// The keywords whose families add no block parser (checked below).
constexpr std::string_view kNoBlockParser[] = {
    "common",        "emphasisextras",  "listextras", "hardlinebreak",     "globalization",
    "citations",     "attributes",      "emojis",     "bootstrap",         "medialinks",
    "smartypants",   "autoidentifiers", "tasklists",  "diagrams",          "nofollowlinks",
    "noopenerlinks", "noreferrerlinks", "nohtml",     "nonascii-noescape", "autolinks",
};

INSTANTIATE_TEST_SUITE_P(Families, BlockFamiliesKeepLines, testing::ValuesIn(kFamilies),
                         [](const testing::TestParamInfo<Family>& info) {
                           std::string name = info.param.Keywords;
                           for (char& c : name) {
                             if (c == '+' || c == '-') c = '_';
                           }
                           return name;
                         });

// A new keyword has a row or stands among those without one, and one that adds a block parser
// has a row: a missing row fails here.
TEST(BlockFamiliesKeepLinesTable, EveryKeywordThatAddsBlockParsersHasARow) {
  const int coreParsers = Zarodor::MarkdownPipelineBuilder().BlockParsers.Count();
  for (const std::string_view keyword : TableKeywords()) {
    SCOPED_TRACE(keyword);
    bool hasRow = false;
    for (const Family& family : kFamilies)
      hasRow = hasRow || NamesKeyword(family.Keywords, keyword);
    ExpectRowOrNone(keyword, hasRow, kNoBlockParser);
    if (Holds(kNoBlockParser, keyword)) {
      // (nohtml takes one away)
      EXPECT_LE(PipelineFor(keyword)->BlockParsers().Count(), coreParsers);
    }
  }
}

}  // namespace
}  // namespace ZarodorTests
