// Random documents that put lists, code blocks and paragraphs, with blank lines between and
// inside them, into each kind of container (footnote, definition, custom container, alert,
// figure, list item): every content line carries a token of its own, and the page must hold
// each token once, in the order of the source, inside the container it was written in, down to its
// own list item and code block; a code block keeps its blank lines. Seeded, so every run makes the
// same documents.

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Markdown.h"
#include "tests/engine/extensions/ExtensionTestPipelines.h"
#include "tests/engine/extensions/KeywordTables.h"
#include "tests/engine/extensions/Tokens.h"

namespace ZarodorTests {
namespace {

constexpr int DocumentsPerContainer = 200;
constexpr int MaxListDepth = 2;

/// What holds a content token inside the container: a list, a list item or a code block.
enum class Holder { List, Item, Code };

/// One holder of the generated document: its kind and its number, unique in the document.
struct HolderRef {
  Holder Kind;
  int Id;
  bool operator==(const HolderRef&) const = default;
};

/// A content token and the holders around it, outermost first.
struct Placed {
  std::string Token;
  std::vector<HolderRef> Holders;
};

/// Writes the content of one container: lines relative to the container's content column,
/// each content line with a fresh token.
class ContentWriter : public SeededChoices {
 public:
  explicit ContentWriter(unsigned seed) : SeededChoices(seed) {}

  /// A fresh token outside the container ("w1", "w2", ...).
  std::string Outside() {
    outside_.push_back("w" + std::to_string(++count_));
    return outside_.back();
  }

  /// A paragraph line inside the container, then a few blocks, separated by blank lines.
  std::vector<std::string> Content() {
    std::vector<std::string> lines = {"intro " + Token()};
    Blocks(lines, "", /*depth=*/0);
    return lines;
  }

  const std::vector<Placed>& Inside() const { return inside_; }
  const std::vector<std::string>& OutsideTokens() const { return outside_; }
  /// The text every code block must show, its blank lines kept.
  const std::vector<std::string>& CodeTexts() const { return codeTexts_; }

 private:
  enum class Last { Paragraph, List, Code };

  std::string Token() {
    inside_.push_back({"c" + std::to_string(++count_), holders_});
    return inside_.back().Token;
  }

  // One to three blocks after what is there, each after a blank line, at `indent`.
  void Blocks(std::vector<std::string>& lines, const std::string& indent, int depth) {
    Last last = Last::Paragraph;
    const int count = 1 + Pick(3);
    for (int b = 0; b < count; ++b) {
      lines.emplace_back();
      switch (Pick(4)) {
        case 0:
          Paragraph(lines, indent);
          last = Last::Paragraph;
          break;
        case 1:
          // A list right after a list would join it.
          if (last == Last::List || depth >= MaxListDepth) {
            Paragraph(lines, indent);
            last = Last::Paragraph;
          } else {
            List(lines, indent, depth);
            last = Last::List;
          }
          break;
        case 2:
          FencedCode(lines, indent);
          last = Last::Code;
          break;
        default:
          // Indented code after a list would be the list's, after code it would join it.
          if (last != Last::Paragraph) {
            FencedCode(lines, indent);
          } else {
            IndentedCode(lines, indent);
          }
          last = Last::Code;
          break;
      }
    }
  }

  void Paragraph(std::vector<std::string>& lines, const std::string& indent) {
    lines.push_back(indent + "text " + Token());
    if (Chance(40)) lines.push_back(indent + "more " + Token());
  }

  // Code lines, sometimes with a blank line between them; the text the page must show.
  std::string CodeLines(std::vector<std::string>& lines, const std::string& indent) {
    std::string text;
    const int count = 1 + Pick(3);
    for (int i = 0; i < count; ++i) {
      if (i > 0 && Chance(60)) {
        lines.emplace_back();
        text += '\n';
      }
      const std::string line = "code " + Token();
      lines.push_back(indent + line);
      text += line + '\n';
    }
    return text;
  }

  void FencedCode(std::vector<std::string>& lines, const std::string& indent) {
    holders_.push_back({Holder::Code, ++holderCount_});
    lines.push_back(indent + "```");
    codeTexts_.push_back(CodeLines(lines, indent));
    lines.push_back(indent + "```");
    holders_.pop_back();
  }

  void IndentedCode(std::vector<std::string>& lines, const std::string& indent) {
    holders_.push_back({Holder::Code, ++holderCount_});
    codeTexts_.push_back(CodeLines(lines, indent + "    "));
    holders_.pop_back();
  }

  void List(std::vector<std::string>& lines, const std::string& indent, int depth) {
    const bool ordered = Chance(50);
    holders_.push_back({Holder::List, ++holderCount_});
    const int items = 1 + Pick(3);
    for (int i = 0; i < items; ++i) {
      if (i > 0 && Chance(50)) lines.emplace_back();
      const std::string marker = ordered ? std::to_string(i + 1) + ". " : "- ";
      holders_.push_back({Holder::Item, ++holderCount_});
      lines.push_back(indent + marker + "item " + Token());
      if (Chance(50)) Blocks(lines, indent + std::string(marker.size(), ' '), depth + 1);
      holders_.pop_back();
    }
    holders_.pop_back();
  }

  std::vector<Placed> inside_;
  std::vector<std::string> outside_;
  std::vector<std::string> codeTexts_;
  std::vector<HolderRef> holders_;
  int count_ = 0;
  int holderCount_ = 0;
};

/// A kind of container: how its lines are written around the content.
struct Container {
  const char* Name;
  const char* Keywords;
  /// The opening tag of the container's element on the page, and the element's name.
  const char* Opening;
  const char* Element;
  std::string (*Write)(ContentWriter&, const std::vector<std::string>&);
};

void PrintTo(const Container& container, std::ostream* out) { *out << container.Name; }

// `content`, each line after `first` for the first and `rest` for the others (none on a blank
// line, or `blank` there when it is given).
std::string Prefixed(const std::vector<std::string>& content, std::string_view first,
                     std::string_view rest, std::string_view blank = "") {
  std::string text;
  for (std::size_t i = 0; i < content.size(); ++i) {
    if (content[i].empty()) {
      text += blank;
    } else {
      text += std::string(i == 0 ? first : rest) + content[i];
    }
    text += '\n';
  }
  return text;
}

std::string WriteFootnote(ContentWriter& w, const std::vector<std::string>& content) {
  std::string text = "Before " + w.Outside() + "[^1]\n\n";
  text += Prefixed(content, "[^1]: ", "    ");
  return text + "\nAfter " + w.Outside() + "\n";
}

std::string WriteDefinition(ContentWriter& w, const std::vector<std::string>& content) {
  std::string text = "Term " + w.Outside() + "\n";
  text += Prefixed(content, ":   ", "    ");
  return text + "\nAfter " + w.Outside() + "\n";
}

std::string WriteCustomContainer(ContentWriter& w, const std::vector<std::string>& content) {
  std::string text = "Before " + w.Outside() + "\n\n:::box\n";
  text += Prefixed(content, "", "");
  return text + ":::\n\nAfter " + w.Outside() + "\n";
}

std::string WriteAlert(ContentWriter& w, const std::vector<std::string>& content) {
  std::string text = "Before " + w.Outside() + "\n\n> [!NOTE]\n";
  text += Prefixed(content, "> ", "> ", ">");
  return text + "\nAfter " + w.Outside() + "\n";
}

std::string WriteFigure(ContentWriter& w, const std::vector<std::string>& content) {
  std::string text = "Before " + w.Outside() + "\n\n^^^\n";
  text += Prefixed(content, "", "");
  return text + "^^^\n\nAfter " + w.Outside() + "\n";
}

std::string WriteListItem(ContentWriter& w, const std::vector<std::string>& content) {
  std::string text = "Before " + w.Outside() + "\n\n";
  text += Prefixed(content, "- ", "  ");
  return text + "\nAfter " + w.Outside() + "\n";
}

/// An element of the page that may hold a token: its name and its number on the page.
struct Element {
  std::string Name;
  int Serial;
};

/// A token found on the page, with the lists, items and code blocks around it inside the
/// container's element (outermost first), and whether it stood inside that element at all.
struct Found {
  std::string Token;
  std::vector<Element> Holders;
  bool InContainer = false;
};

// The tokens of `html` with `prefix`, in order, each with the elements around it. The
// container's element is the first one that opens with `opening`.
std::vector<Found> TokensOnPage(std::string_view html, std::string_view prefix,
                                const Container& container) {
  std::vector<Found> found;
  std::vector<Element> open;
  int serial = 0;
  int containerDepth = -1;  // the depth of `open` at the container's element, while inside it
  std::size_t at = 0;
  bool containerSeen = false;
  while (at < html.size()) {
    const std::size_t tag = html.find('<', at);
    const std::string_view text =
        html.substr(at, tag == std::string_view::npos ? html.size() - at : tag - at);
    for (std::string& token : TokensOf(text, prefix)) {
      Found item{std::move(token), {}, containerDepth >= 0};
      if (item.InContainer) {
        item.Holders.assign(open.begin() + containerDepth + 1, open.end());
      }
      found.push_back(std::move(item));
    }
    if (tag == std::string_view::npos) break;
    const std::size_t end = html.find('>', tag);
    if (end == std::string_view::npos) break;
    const std::string_view inside = html.substr(tag + 1, end - tag - 1);
    const bool closing = !inside.empty() && inside[0] == '/';
    const std::string_view body = closing ? inside.substr(1) : inside;
    const std::string name(body.substr(0, body.find_first_of(" >")));
    if (name == container.Element || name == "ul" || name == "ol" || name == "li" ||
        name == "pre") {
      if (!closing) {
        if (!containerSeen && html.substr(tag).starts_with(container.Opening)) {
          containerSeen = true;
          containerDepth = static_cast<int>(open.size());
        }
        open.push_back({name, ++serial});
      } else if (!open.empty()) {
        open.pop_back();
        if (static_cast<int>(open.size()) == containerDepth) containerDepth = -1;
      }
    }
    at = end + 1;
  }
  // Only lists, items and code blocks say where a token is inside the container.
  for (Found& item : found) {
    std::erase_if(item.Holders, [](const Element& e) {
      return e.Name != "ul" && e.Name != "ol" && e.Name != "li" && e.Name != "pre";
    });
  }
  return found;
}

bool SameKind(Holder kind, const std::string& name) {
  switch (kind) {
    case Holder::List:
      return name == "ul" || name == "ol";
    case Holder::Item:
      return name == "li";
    default:
      return name == "pre";
  }
}

// Each content token once, in order, inside the container, held by the page's elements that
// match the source's holders one to one; every other token once, in order, outside it.
void ExpectStructureKept(const Container& container, const ContentWriter& w,
                         const std::string& html, const std::string& markdown) {
  const std::string where =
      std::string(container.Name) + ":\n" + markdown + "\n---- html:\n" + html;
  std::vector<std::string> outside;
  for (const Found& item : TokensOnPage(html, "w", container)) {
    EXPECT_FALSE(item.InContainer) << item.Token << " inside the container, " << where;
    outside.push_back(item.Token);
  }
  EXPECT_EQ(outside, w.OutsideTokens()) << where;

  const std::vector<Found> found = TokensOnPage(html, "c", container);
  const std::vector<Placed>& expected = w.Inside();
  ASSERT_EQ(found.size(), expected.size()) << where;
  std::map<int, int> pageOf;    // source holder -> page element
  std::map<int, int> sourceOf;  // page element -> source holder
  for (std::size_t i = 0; i < found.size(); ++i) {
    ASSERT_EQ(found[i].Token, expected[i].Token) << where;
    ASSERT_TRUE(found[i].InContainer) << found[i].Token << " outside the container, " << where;
    const auto& holders = expected[i].Holders;
    const auto& elements = found[i].Holders;
    ASSERT_EQ(elements.size(), holders.size()) << found[i].Token << " held wrongly, " << where;
    for (std::size_t h = 0; h < holders.size(); ++h) {
      ASSERT_TRUE(SameKind(holders[h].Kind, elements[h].Name)) << found[i].Token << ", " << where;
      const auto [page, newPage] = pageOf.emplace(holders[h].Id, elements[h].Serial);
      const auto [source, newSource] = sourceOf.emplace(elements[h].Serial, holders[h].Id);
      ASSERT_EQ(page->second, elements[h].Serial)
          << found[i].Token << " split from its " << elements[h].Name << ", " << where;
      ASSERT_EQ(source->second, holders[h].Id)
          << found[i].Token << " joined to another " << elements[h].Name << ", " << where;
    }
  }
  for (const std::string& code : w.CodeTexts()) {
    EXPECT_NE(html.find("<code>" + code + "</code></pre>"), std::string::npos)
        << "code block lost its text:\n"
        << code << "\n"
        << where;
  }
}

class ContainersKeepStructure : public testing::TestWithParam<Container> {};

TEST_P(ContainersKeepStructure, EveryLineOnceInOrderInItsContainer) {
  const Container& container = GetParam();
  const auto pipeline = PipelineFor(container.Keywords);
  for (int n = 0; n < DocumentsPerContainer; ++n) {
    ContentWriter w(static_cast<unsigned>(n) * 6151u + 29u);
    const std::vector<std::string> content = w.Content();
    const std::string markdown = container.Write(w, content);
    const std::string html = Zarodor::Markdown::ToHtml(markdown, pipeline);
    ExpectStructureKept(container, w, html, markdown);
    if (HasFatalFailure() || HasNonfatalFailure()) return;
  }
}

// One row per keyword whose family makes a block that holds the blocks written inside it.
const Container kContainers[] = {
    Container{"footnote", "footnotes", "<li id=\"fn:1\"", "li", WriteFootnote},
    Container{"definition", "definitionlists", "<dd", "dd", WriteDefinition},
    Container{"customcontainer", "customcontainers", "<div class=\"box\"", "div",
              WriteCustomContainer},
    Container{"alert", "alerts", "<div class=\"markdown-alert", "div", WriteAlert},
    Container{"figure", "figures", "<figure", "figure", WriteFigure},
    Container{"listitem", "", "<li", "li", WriteListItem},
};

// The keywords whose families make no such block, or one whose content this test cannot read
// back (a grid table's cells stand between pipes; a footer writes its paragraphs without their
// tags, so that the text of one runs into the next): their fixtures hold them.
constexpr std::string_view kNoContainer[] = {
    "common",        "pipetables",      "gfm-pipetables", "emphasisextras", "listextras",
    "hardlinebreak", "globalization",   "citations",      "attributes",     "gridtables",
    "abbreviations", "emojis",          "mathematics",    "bootstrap",      "medialinks",
    "smartypants",   "autoidentifiers", "tasklists",      "diagrams",       "nofollowlinks",
    "noopenerlinks", "noreferrerlinks", "nohtml",         "yaml",           "nonascii-noescape",
    "autolinks",     "footers",
};

INSTANTIATE_TEST_SUITE_P(Containers, ContainersKeepStructure, testing::ValuesIn(kContainers),
                         [](const testing::TestParamInfo<Container>& info) {
                           return std::string(info.param.Name);
                         });

// A new keyword has a row or stands among those without one: a missing row fails here.
TEST(ContainersKeepStructureTable, EveryKeywordHasARowOrNone) {
  for (const std::string_view keyword : TableKeywords()) {
    bool hasRow = false;
    for (const Container& c : kContainers) hasRow = hasRow || c.Keywords == keyword;
    ExpectRowOrNone(keyword, hasRow, kNoContainer);
  }
}

}  // namespace
}  // namespace ZarodorTests
