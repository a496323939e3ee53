/*
 * Builds inline trees by hand and compares the exact HTML written for each kind of inline. The
 * helpers create nodes in the fixture's document, and `Render` hangs them under a fresh paragraph
 * and writes only its content, so no paragraph tags appear. Without a renderer argument it works
 * with default settings; a test that changes an option does so on the fixture's renderer and must
 * pass that one in, or the change has no effect on the result.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "engine/helpers/FastStringWriter.h"
#include "engine/parsers/InlineParser.h"
#include "engine/renderers/HtmlRenderer.h"
#include "engine/renderers/html/HtmlAttributes.h"
#include "engine/renderers/html/inlines/AutolinkInlineRenderer.h"
#include "engine/renderers/html/inlines/EmphasisInlineRenderer.h"
#include "engine/renderers/html/inlines/LineBreakInlineRenderer.h"
#include "engine/renderers/html/inlines/LinkInlineRenderer.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/ParagraphBlock.h"
#include "engine/syntax/inlines/AutolinkInline.h"
#include "engine/syntax/inlines/CodeInline.h"
#include "engine/syntax/inlines/ContainerInline.h"
#include "engine/syntax/inlines/EmphasisInline.h"
#include "engine/syntax/inlines/HtmlEntityInline.h"
#include "engine/syntax/inlines/HtmlInline.h"
#include "engine/syntax/inlines/LineBreakInline.h"
#include "engine/syntax/inlines/LinkDelimiterInline.h"
#include "engine/syntax/inlines/LinkInline.h"
#include "engine/syntax/inlines/LiteralInline.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;
using namespace Zarodor::Renderers;
using namespace Zarodor::Renderers::Html;
using namespace Zarodor::Renderers::Html::Inlines;

using Helpers::FastStringWriter;
using Helpers::StringSlice;
using namespace Syntax::Inlines;

class HtmlInlineRenderersTest : public ::testing::Test {
 protected:
  LiteralInline* Text(std::string_view text) {
    return document_.New<LiteralInline>(document_.CopyString(text));
  }
  // Takes the delimiter as a character and a count, the two values the choice of tag rests on, and
  // a single child; further children can be appended to the result.
  EmphasisInline* Emphasis(char c, int count, Inline* child) {
    auto* emphasis = document_.New<EmphasisInline>();
    emphasis->DelimiterChar = c;
    emphasis->DelimiterCount = count;
    emphasis->AppendChild(child);
    return emphasis;
  }
  LinkInline* Link(std::string_view url, std::optional<std::string_view> title, Inline* child) {
    // The URL is copied into the document but the title is handed on as a view, so its text must
    // stay alive until rendering is done. String literals, as used here, do. A null child gives a
    // link without content.
    auto* link = document_.New<LinkInline>(document_.CopyString(url), title);
    if (child != nullptr) link->AppendChild(child);
    return link;
  }
  LineBreakInline* Break(bool hard) {
    auto* lineBreak = document_.New<LineBreakInline>();
    lineBreak->IsHard = hard;
    return lineBreak;
  }

  // Renders the inlines as the content of one paragraph.
  std::string Render(std::initializer_list<Inline*> inlines, HtmlRenderer* renderer = nullptr) {
    auto* paragraph = document_.New<Syntax::ParagraphBlock>();
    auto* root = document_.New<ContainerInline>();
    for (Inline* inl : inlines) root->AppendChild(inl);
    paragraph->SetInline(root);
    // Each call has its own writer, and the renderer is pointed at it below, so the result never
    // contains text from an earlier call even when the same renderer is used again.
    FastStringWriter writer;
    HtmlRenderer own(&writer);
    HtmlRenderer& used = renderer != nullptr ? *renderer : own;
    used.SetWriter(&writer);
    // Writes the inline content only and leaves out the paragraph around it. The paragraph is
    // never added to the document.
    used.WriteLeafInline(*paragraph);
    return writer.ToString();
  }

  Syntax::MarkdownDocument document_;
  FastStringWriter writer_;
  HtmlRenderer renderer_{&writer_};
};

TEST_F(HtmlInlineRenderersTest, LiteralEscapesUnlessEscapingIsOff) {
  EXPECT_EQ(Render({Text("a < b & c")}), "a &lt; b &amp; c");
  renderer_.EnableHtmlEscape = false;
  EXPECT_EQ(Render({Text("a < b & c")}, &renderer_), "a < b & c");
}

TEST_F(HtmlInlineRenderersTest, EmphasisTags) {
  // One delimiter gives `<em>` and two give `<strong>`, for `*` and `_` alike. No tag is known for
  // `~` by default, so the delimiters come back as text around the content.
  EXPECT_EQ(Render({Emphasis('*', 1, Text("a")), Emphasis('_', 2, Text("b")),
                    Emphasis('~', 1, Text("c"))}),
            "<em>a</em><strong>b</strong>~c~");

  auto* emphasisRenderer = renderer_.ObjectRenderers().Find<EmphasisInlineRenderer>();
  // Keeps a copy of the default function, which the lambda then captures by value. Calling
  // `GetTag` from inside its replacement would call the replacement again without end.
  auto previous = emphasisRenderer->GetTag;
  emphasisRenderer->GetTag = [previous](const EmphasisInline& emphasis) {
    // The type is spelled out because both returns of the lambda must have the same type for it to
    // be deduced.
    if (emphasis.DelimiterChar == '~') return std::optional<std::string_view>("del");
    return previous(emphasis);
  };
  // The new function answers for `~` and passes `*` on to the default, where a count of three
  // gives `<em>`: only one pair of tags is written, whatever the count.
  EXPECT_EQ(Render({Emphasis('~', 2, Text("c")), Emphasis('*', 3, Text("d"))}, &renderer_),
            "<del>c</del><em>d</em>");
}

TEST_F(HtmlInlineRenderersTest, ImageAltIsPlainTextAndTitleEscaped) {
  // The children of an image become its alt text: the emphasis loses its tags and leaves "al", and
  // the literal " <t>" follows, escaped. Quotes in the title are escaped as well, since they would
  // end the attribute early.
  auto* image = Link("/i.png", "a \"t\"", Emphasis('*', 1, Text("al")));
  image->IsImage = true;
  image->AppendChild(Text(" <t>"));
  EXPECT_EQ(Render({image}),
            "<img src=\"/i.png\" alt=\"al &lt;t&gt;\" title=\"a &quot;t&quot;\" />");
  EXPECT_TRUE(renderer_.EnableHtmlForInline);
}

TEST_F(HtmlInlineRenderersTest, LinkTitleThenRel) {
  // Applies to links only, so the image rendered beside the link gets no `rel`. The attributes
  // come in a fixed order: `href`, `title`, `rel`. The space in the URL becomes `%20`.
  renderer_.ObjectRenderers().Find<LinkInlineRenderer>()->Rel = "nofollow";
  auto* link = Link("/u v", "T", Text("x"));
  auto* image = Link("/i", std::nullopt, Text("y"));
  image->IsImage = true;
  EXPECT_EQ(Render({link, image}, &renderer_),
            "<a href=\"/u%20v\" title=\"T\" rel=\"nofollow\">x</a><img src=\"/i\" alt=\"y\" />");

  // A value of nothing but spaces counts as none and writes no `rel`. Likewise the empty title
  // below writes no `title`, just as a missing one does.
  renderer_.ObjectRenderers().Find<LinkInlineRenderer>()->Rel = "  ";
  auto* dynamic = Link("/static", std::string_view(), Text("z"));
  // The function's result replaces the URL given at construction, so "/static" must not appear in
  // the output.
  dynamic->SetDynamicUrl(document_.GetArena(),
                         [] { return std::optional<std::string>("/dynamic"); });
  EXPECT_EQ(Render({dynamic}, &renderer_), "<a href=\"/dynamic\">z</a>");
}

TEST_F(HtmlInlineRenderersTest, Autolinks) {
  auto* email = document_.New<AutolinkInline>(std::string_view("me@x.org"));
  // An email address gets the `mailto:` prefix in the `href` but not in the visible text, and no
  // `rel` although one is set. The web address gets it, and its `&` is escaped in both places.
  email->IsEmail = true;
  auto* web = document_.New<AutolinkInline>(std::string_view("http://a.b/?c&d"));
  renderer_.ObjectRenderers().Find<AutolinkInlineRenderer>()->Rel = "noopener";
  EXPECT_EQ(Render({email, web}, &renderer_),
            "<a href=\"mailto:me@x.org\">me@x.org</a>"
            "<a href=\"http://a.b/?c&amp;d\" rel=\"noopener\">http://a.b/?c&amp;d</a>");
}

TEST_F(HtmlInlineRenderersTest, LineBreaks) {
  // A soft break is a plain line end and a hard one puts `<br />` before it. The hard break at the
  // very end has nothing after it and writes nothing.
  EXPECT_EQ(Render({Text("a"), Break(false), Text("b"), Break(true), Text("c"), Break(true)}),
            "a\nb<br />\nc");
  renderer_.ObjectRenderers().Find<LineBreakInlineRenderer>()->RenderAsHardlineBreak = true;
  EXPECT_EQ(Render({Text("a"), Break(false), Text("b")}, &renderer_), "a<br />\nb");
}

TEST_F(HtmlInlineRenderersTest, CodeEntityAndRawHtml) {
  auto* code = document_.New<CodeInline>();
  // The spaces at both ends must survive: the renderer writes the content as stored and trims
  // nothing.
  code->ContentSpan = " a<b  ";
  auto* entity = document_.New<HtmlEntityInline>();
  // An entity is written from its decoded text, which is escaped again: `&` turns back into
  // `&amp;`, while the two-byte character below passes through unchanged. The raw HTML inline is
  // not escaped at all, so the `&` in its attribute stays.
  entity->Transcoded = StringSlice(std::string_view("&"));
  auto* section = document_.New<HtmlEntityInline>();
  section->Transcoded = StringSlice(std::string_view("\xC2\xA7"));
  auto* html = document_.New<HtmlInline>(std::string_view("<span a=\"&\">"));
  EXPECT_EQ(Render({code, entity, section, html}),
            "<code> a&lt;b  </code>&amp;\xC2\xA7<span a=\"&\">");
}

TEST_F(HtmlInlineRenderersTest, InlineTagsOffWritesOnlyText) {
  renderer_.EnableHtmlForInline = false;
  auto* autolink = document_.New<AutolinkInline>(std::string_view("http://x.y"));
  auto* html = document_.New<HtmlInline>(std::string_view("<b>"));
  auto* entity = document_.New<HtmlEntityInline>();
  entity->Transcoded = StringSlice(std::string_view("\xC2\xA9"));
  auto* code = document_.New<CodeInline>();
  code->ContentSpan = "c";
  // With tags off, the link, autolink, emphasis and code leave just their text, the raw `<b>`
  // vanishes and the break is still a line end. The expected string is split in two because a hex
  // escape takes in every hex digit after it, so the "ec" that follows would become part of
  // `\xA9`.
  EXPECT_EQ(Render({Link("/u", "T", Text("link")), Text(" "), autolink, html, entity,
                    Emphasis('*', 2, Text("e")), code, Break(false), Text("z")},
                   &renderer_),
            "link http://x.y\xC2\xA9"
            "ec\nz");
}

TEST_F(HtmlInlineRenderersTest, UnresolvedDelimiterIsItsTextThenItsChildren) {
  // The delimiter node is constructed with a parser, so this stub stands in for one. Nothing is
  // parsed here, and its `Match` just reports no match.
  struct NoParser final : Parsers::InlineParser {
    bool Match(Parsers::InlineProcessor&, StringSlice&) override { return false; }
  } parser;
  auto* opener = document_.New<LinkDelimiterInline>(&parser);
  // Makes the delimiter's own text `![`. The child comes after it and is escaped like any other
  // literal, and no closing bracket is added.
  opener->IsImage = true;
  opener->AppendChild(Text("a<"));
  EXPECT_EQ(Render({opener}), "![a&lt;");
}

}  // namespace
}  // namespace ZarodorTests
