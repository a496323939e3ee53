// The syntax each family documents, written on purpose, still becomes its markup: the examples
// and edge cases of task lists, emphasis extras, footnote references, generic attributes and
// SmartyPants that the family keeps, each with the family alone and, for the converter's
// families, with the converter's whole set. A rule added later to keep look-alike prose as text
// must not refuse one of these.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/Markdown.h"
#include "tests/engine/extensions/ExtensionTestPipelines.h"

namespace ZarodorTests {
namespace {

struct SyntaxCase {
  std::string_view Keywords;  // the family alone
  bool InConverterSet;        // whether "advanced" holds the family too
  std::string_view Markdown;
  std::string_view Markup;  // a piece of the page that the syntax makes
};

constexpr std::string_view Note = "\n\n[^n]: Note.\n";

const SyntaxCase Cases[] = {
    // Task lists: a box at the item's start, with or without a space after it, anywhere in the
    // item as a word of its own, two in one item.
    {"tasklists", true, "- [ ] a\n", "<input disabled=\"disabled\" type=\"checkbox\" /> a"},
    {"tasklists", true, "- [x] a\n", "checked=\"checked\" /> a"},
    {"tasklists", true, "- [X] a\n", "checked=\"checked\" /> a"},
    {"tasklists", true, "- [x]a\n", "checked=\"checked\" />a"},
    {"tasklists", true, "- a [x] b\n", "a <input disabled=\"disabled\" type=\"checkbox\""},
    {"tasklists", true, "- done: [x], and [ ].\n", "type=\"checkbox\" />."},
    {"tasklists", true, "1. [ ] one [x] two\n",
     "<input disabled=\"disabled\" type=\"checkbox\" /> one <input"},
    // Emphasis extras: every kind, inside words where the kind allows it.
    {"emphasisextras", true, "~~gone~~\n", "<del>gone</del>"},
    {"emphasisextras", true, "~low~\n", "<sub>low</sub>"},
    {"emphasisextras", true, "^high^\n", "<sup>high</sup>"},
    {"emphasisextras", true, "++new++\n", "<ins>new</ins>"},
    {"emphasisextras", true, "a ++b++ c\n", "a <ins>b</ins> c"},
    {"emphasisextras", true, "x ++two words++ y\n", "<ins>two words</ins>"},
    {"emphasisextras", true, "==hot==\n", "<mark>hot</mark>"},
    {"emphasisextras", true, "H~2~O\n", "H<sub>2</sub>O"},
    {"emphasisextras", true, "x^2^\n", "x<sup>2</sup>"},
    // Footnote references, whatever characters the label holds.
    {"footnotes", true, "a[^n]. b\n", "class=\"footnote-ref\"><sup>1</sup></a>. b</p>"},
    {"footnotes", true, "a[^_n]. b\n\n[^_n]: Note.\n", "<sup>1</sup></a>. b</p>"},
    {"footnotes", true, "a [^*n*] b\n\n[^*n*]: Note.\n", "<sup>1</sup></a> b</p>"},
    {"footnotes", true, "a [^~n] b\n\n[^~n]: Note.\n", "<sup>1</sup></a> b</p>"},
    {"footnotes", true, "a [^**n**] b\n\n[^**n**]: Note.\n", "<sup>1</sup></a> b</p>"},
    // Generic attributes: on blocks (set off, ending the line), on inline elements, and a lone
    // group on the block after it.
    {"attributes", true, "# Title {#custom .big}\n", "<h1 id=\"custom\" class=\"big\">Title</h1>"},
    {"attributes", true, "# Intro {.c} #\n", "class=\"c\">Intro</h1>"},
    {"attributes", true, "### Sub ### {.c}\n", "class=\"c\">Sub</h3>"},
    {"attributes", true, "# A {x} {#id}\n", "<h1 id=\"id\">A {x}</h1>"},
    {"attributes", true, "Text {.c}\n", "<p class=\"c\">Text"},
    {"attributes", true, "Text {.a}{.b}\n", "<p class=\"a b\">Text"},
    {"attributes", true, "x {a b=1}\n", "<p a=\"\" b=\"1\">x"},
    {"attributes", true, "{.note}\n> quote\n", "<blockquote class=\"note\">"},
    {"attributes", true, "[link](u){.c}\n", "<a href=\"u\" class=\"c\">link</a>"},
    {"attributes", true, "[f](a.zip){download}\n", "<a href=\"a.zip\" download=\"\">f</a>"},
    {"attributes", true, "`code`{.c}\n", "<code class=\"c\">code</code>"},
    {"attributes", true, "*f*{.x} more\n", "<em class=\"x\">f</em> more"},
    {"attributes", true, "```js {.a}{.b}\nx\n```\n", "class=\"a b language-js\""},
    // SmartyPants (never in the converter's set).
    {"smartypants", false, "\"Hello\"\n", "&ldquo;Hello&rdquo;"},
    {"smartypants", false, "a 'quoted' word\n", "&lsquo;quoted&rsquo;"},
    {"smartypants", false, "''pair''\n", "&ldquo;pair&rdquo;"},
    {"smartypants", false, "x ''y\n", "x &quot;y"},
    {"smartypants", false, "<<word>>\n", "&laquo;word&raquo;"},
    {"smartypants", false, "wait... no\n", "wait&hellip; no"},
    {"smartypants", false, "a -- b --- c\n", "a &ndash; b &mdash; c"},
};

TEST(DocumentedSyntax, BecomesTheFamilysMarkup) {
  for (const SyntaxCase& c : Cases) {
    std::string markdown(c.Markdown);
    // A reference needs its note: those whose label is plain share one.
    if (c.Keywords == "footnotes" && markdown.find("]:") == std::string::npos) markdown += Note;
    EXPECT_NE(Zarodor::Markdown::ToHtml(markdown, PipelineFor(c.Keywords)).find(c.Markup),
              std::string::npos)
        << c.Keywords << ": " << c.Markdown;
    if (c.InConverterSet) {
      EXPECT_NE(Zarodor::Markdown::ToHtml(markdown, PipelineFor("advanced")).find(c.Markup),
                std::string::npos)
          << "advanced: " << c.Markdown;
    }
  }
}

}  // namespace
}  // namespace ZarodorTests
