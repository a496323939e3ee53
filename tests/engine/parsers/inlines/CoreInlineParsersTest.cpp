// What the CommonMark examples do not reach: the parsers' switches, line endings other than LF
// in code spans, and the link forms where the engine's rules are its own.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/Markdown.h"
#include "engine/MarkdownExtensions.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/parsers/BlockProcessor.h"
#include "engine/parsers/MarkdownParser.h"
#include "engine/parsers/ParagraphBlockParser.h"
#include "engine/parsers/inlines/AutolinkInlineParser.h"
#include "engine/parsers/inlines/LineBreakInlineParser.h"
#include "engine/syntax/LinkReferenceDefinitionExtensions.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/MarkdownObjectExtensions.h"
#include "engine/syntax/inlines/LinkInline.h"
#include "tests/engine/parsers/inlines/InlineTestPipelines.h"

namespace ZarodorTests {
namespace {

using Zarodor::Markdown;
using Zarodor::MarkdownPipelineBuilder;

struct Case {
  const char* Markdown;
  const char* Html;
};

void ExpectHtml(const Case& c, const std::shared_ptr<Zarodor::MarkdownPipeline>& pipeline = {}) {
  EXPECT_EQ(Markdown::ToHtml(c.Markdown, pipeline), c.Html) << c.Markdown;
}

TEST(CoreInlineParsersTest, CodeSpanLineEndingsOfEveryKindBecomeOneSpace) {
  const Case cases[] = {
      {"`a\r\nb`\r\n", "<p><code>a b</code></p>\n"},
      {"`a\rb`\r", "<p><code>a b</code></p>\n"},
      // The spaces the line endings became are stripped like written ones.
      {"``\r\nfoo\r\n``\r\n", "<p><code>foo</code></p>\n"},
      {"``\rfoo\r``\r", "<p><code>foo</code></p>\n"},
  };
  for (const Case& c : cases) ExpectHtml(c);
}

TEST(CoreInlineParsersTest, HtmlParsingSwitchedOff) {
  MarkdownPipelineBuilder builder;
  builder.InlineParsers.Find<Zarodor::Parsers::Inlines::AutolinkInlineParser>()->EnableHtmlParsing =
      false;
  const auto pipeline = builder.Build();
  ExpectHtml({"a <b>c</b> <http://x.y> <!-- d -->\n",
              "<p>a &lt;b&gt;c&lt;/b&gt; <a href=\"http://x.y\">http://x.y</a> &lt;!-- d "
              "--&gt;</p>\n"},
             pipeline);
}

TEST(CoreInlineParsersTest, SoftBreaksAsHardBreaks) {
  MarkdownPipelineBuilder builder;
  builder.InlineParsers.Find<Zarodor::Parsers::Inlines::LineBreakInlineParser>()->EnableSoftAsHard =
      true;
  const auto pipeline = builder.Build();
  ExpectHtml({"a\nb  \nc\n# d\n", "<p>a<br />\nb<br />\nc</p>\n<h1>d</h1>\n"}, pipeline);
}

TEST(CoreInlineParsersTest, ReferenceFormsOfTheEngine) {
  const Case cases[] = {
      // An undefined second label gives the first bracket back, so no later bracket closes it;
      // the first label, defined or not, is no shortcut then.
      {"[a][b] c](/u)\n", "<p>[a][b] c](/u)</p>\n"},
      {"[a][b]c]\n\n[a]: /u\n", "<p>[a][b]c]</p>\n"},
      {"[a][b] c\n", "<p>[a][b] c</p>\n"},
      // A collapsed reference to an undefined label is text; the brackets after it are a
      // reference of their own.
      {"[foo][][bar]\n\n[bar]: /bar\n", "<p>[foo]<a href=\"/bar\"></a></p>\n"},
      {"[bar][][foo]\n\n[bar]: /bar\n", "<p><a href=\"/bar\">bar</a>[foo]</p>\n"},
  };
  for (const Case& c : cases) ExpectHtml(c);
}

// Labels and destinations are parsed into buffers that serve the whole document: a long one
// must leave nothing behind for the shorter or failing ones after it, in the same leaf or a
// later one.
TEST(CoreInlineParsersTest, LongLabelsAndDestinationsLeaveNothingBehind) {
  const Case cases[] = {
      {"[a](/a-destination-longer-than-any-short-string) [b](/b)\n\n[c](/c)\n",
       "<p><a href=\"/a-destination-longer-than-any-short-string\">a</a> <a href=\"/b\">b</a></p>\n"
       "<p><a href=\"/c\">c</a></p>\n"},
      {"[a](</a-bracketed-destination-longer-than-short>) [b](<>)\n",
       "<p><a href=\"/a-bracketed-destination-longer-than-short\">a</a> <a href=\"\">b</a></p>\n"},
      {"[a label longer than any short string] [x]\n\n[x]: /x\n",
       "<p>[a label longer than any short string] <a href=\"/x\">x</a></p>\n"},
      {"[a label longer than any short string][]\n\n[b] [\n\n[b]: /b\n",
       "<p>[a label longer than any short string][]</p>\n<p><a href=\"/b\">b</a> [</p>\n"},
  };
  for (const Case& c : cases) ExpectHtml(c);
}

std::string Repeat(std::string_view piece, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

// Once the innermost link forms, every outer opener is inactive: its brackets and the "](u)"
// after them come back as text, around the one link, with or without the extensions.
TEST(CoreInlineParsersTest, DeeplyNestedLinksKeepOnlyTheInnermost) {
  struct Nesting {
    // Each level opens with `Opener` (written as `OpenerHtml`); the innermost holds `Inner`.
    std::string_view Opener;
    std::string_view OpenerHtml;
    std::string_view Inner;
    int Depth;
  };
  const Nesting nestings[] = {
      {"[", "[", "a", 1},
      {"[", "[", "a", 2},
      {"[", "[", "a", 300},
      {"[x", "[x", "", 300},
      {"[*b* ", "[<em>b</em> ", "a", 300},
  };
  MarkdownPipelineBuilder builder;
  Zarodor::MarkdownExtensions::UseAdvancedExtensions(builder);
  const auto advanced = builder.Build();
  for (const Nesting& n : nestings) {
    const std::string markdown =
        Repeat(n.Opener, n.Depth) + std::string(n.Inner) + Repeat("](u)", n.Depth);
    const std::string html = "<p>" + Repeat(n.OpenerHtml, n.Depth - 1) + "<a href=\"u\">" +
                             std::string(n.OpenerHtml.substr(1)) + std::string(n.Inner) + "</a>" +
                             Repeat("](u)", n.Depth - 1) + "</p>\n";
    EXPECT_EQ(Markdown::ToHtml(markdown), html) << markdown.substr(0, 40);
    EXPECT_EQ(Markdown::ToHtml(markdown, advanced), html) << "advanced: " << markdown.substr(0, 40);
  }
}

// A definition whose every link is declined, registered when a paragraph closes (before any
// inline is parsed).
class DecliningDefinitionExtension final : public Zarodor::IMarkdownExtension {
 public:
  void Setup(MarkdownPipelineBuilder& pipeline) override {
    pipeline.BlockParsers.FindExact<Zarodor::Parsers::ParagraphBlockParser>()->Closed.Subscribe(
        &Register);
  }
  void Setup(Zarodor::MarkdownPipeline& /*pipeline*/,
             Zarodor::Renderers::IMarkdownRenderer& /*renderer*/) override {}

 private:
  static void Register(Zarodor::Parsers::BlockProcessor& processor,
                       Zarodor::Syntax::Block& /*block*/) {
    using Zarodor::Syntax::LinkReferenceDefinition;
    Zarodor::Syntax::MarkdownDocument& document = *processor.Document();
    auto* definition = document.New<LinkReferenceDefinition>("no", "/no", std::nullopt);
    definition->CreateLinkInline = [](Zarodor::Parsers::InlineProcessor&, LinkReferenceDefinition&,
                                      Zarodor::Syntax::Inlines::Inline*) {
      return static_cast<Zarodor::Syntax::Inlines::Inline*>(nullptr);
    };
    Zarodor::Syntax::LinkReferenceDefinitionExtensions::GetLinkReferenceDefinitions(document, true)
        .Set(definition->Label, definition);
  }
};

// A declined reference is text, as an undefined label is, in every reference form and inside
// the text of a link, which stays whole; with and without the link parser's opener stack.
// With precise source positions the link parser reads an opener's label at its closing
// bracket; the spans it gives links must be those of reading it at the opener (the plain
// parser does), whichever way the link is written and however the brackets nest.
TEST(CoreInlineParsersTest, PreciseLabelSpansAreThoseReadAtTheOpener) {
  using Zarodor::Parsers::Inlines::LinkInlineParser;
  using Zarodor::Syntax::MarkdownObjectExtensions;
  using Zarodor::Syntax::Inlines::LinkInline;
  const auto spans = [](std::string_view markdown, bool plain) {
    MarkdownPipelineBuilder builder;
    Zarodor::MarkdownExtensions::UsePipeTables(builder);  // the family that asks for positions
    builder.PreciseSourceLocation = true;
    if (plain) builder.InlineParsers.Replace<LinkInlineParser>(std::make_unique<PlainLinkParser>());
    auto document = Zarodor::Parsers::MarkdownParser::Parse(markdown, builder.Build());
    std::string found;
    for (LinkInline* link : MarkdownObjectExtensions::Descendants<LinkInline>(*document)) {
      for (const auto& span : {link->Span, link->LabelSpan, link->UrlSpan}) {
        found += std::to_string(span.Start) + "-" + std::to_string(span.End) + " ";
      }
      found += "| ";
    }
    return found;
  };
  const char* const inputs[] = {
      "a [foo][] b [foo] c [Foo][foo] d [x](/u) e ![foo] f\n\n[foo]: /x\n",
      "> line one [foo\n> bar] and [foo\n> bar][]\n\n[foo bar]: /y\n",
      "[[foo]] [a [foo] b](/z) [ [foo] ] [foo]]\n\n[foo]: /x\n",
      "- item [\xC3\xA9t\xC3\xA9][] and [unknown] [x]\n\n[\xC3\x89T\xC3\x89]: /e\n[x]: /x\n",
      "| a | [foo] |\n|---|---|\n| [foo][] | b |\n\n[foo]: /x\n",
      "x [a\nb *c*](/u) and ![d\n> e](/v)\n> [f [g\nh](/w) i\nj](/y)\n",
  };
  for (const char* markdown : inputs) {
    const std::string tracked = spans(markdown, /*plain=*/false);
    EXPECT_NE(tracked, "") << markdown;
    EXPECT_EQ(tracked, spans(markdown, /*plain=*/true)) << markdown;
  }
}

TEST(CoreInlineParsersTest, DeclinedReferencesStayText) {
  const Case cases[] = {
      {"[no] x\n", "<p>[no] x</p>\n"},
      {"[no][] and [a][no] x\n", "<p>[no][] and [a][no] x</p>\n"},
      {"[x [no]](/u) and [x [no] y](/v)\n",
       "<p><a href=\"/u\">x [no]</a> and <a href=\"/v\">x [no] y</a></p>\n"},
  };
  MarkdownPipelineBuilder stacked;
  stacked.Extensions.AddIfNotAlready<DecliningDefinitionExtension>();
  MarkdownPipelineBuilder plain;
  plain.InlineParsers.Replace<Zarodor::Parsers::Inlines::LinkInlineParser>(
      std::make_unique<PlainLinkParser>());
  plain.Extensions.AddIfNotAlready<DecliningDefinitionExtension>();
  const auto pipelines = {stacked.Build(), plain.Build()};
  for (const auto& pipeline : pipelines) {
    for (const Case& c : cases) ExpectHtml(c, pipeline);
  }
}

}  // namespace
}  // namespace ZarodorTests
