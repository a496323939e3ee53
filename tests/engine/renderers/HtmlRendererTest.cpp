/*
 * Checks the bytes HtmlRenderer writes: escaped text and URLs, attributes, the raw lines of code
 * blocks, and pieces held back until the end. Where the renderer has a fast way of writing, a test
 * runs it over many lengths, positions or buffer fill levels and compares it with a simple rule or
 * a slower way. Writers accumulate text, so table-driven tests mostly build a new writer and
 * renderer per case, while the fixture's pair serves tests that follow state from one write to the
 * next. A renderer keeps a pointer to its writer, which is why writers are declared first and
 * outlive it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/helpers/Exceptions.h"
#include "engine/helpers/FastStringWriter.h"
#include "engine/helpers/TextWriter.h"
#include "engine/renderers/HtmlRenderer.h"
#include "engine/renderers/html/HtmlAttributes.h"
#include "engine/syntax/CodeBlock.h"
#include "engine/syntax/MarkdownDocument.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;
using namespace Zarodor::Renderers;

using Helpers::FastStringWriter;
using Helpers::StringSlice;

// GoogleTest makes a new fixture object for each test, so neither text nor switches carry over
// from one test to another.
class HtmlRendererTest : public ::testing::Test {
 protected:
  // Gives the text accumulated in the writer, not just that of the latest call, so later
  // expectations in a test repeat the earlier output unless the writer was reset.
  std::string Output() const { return writer_.ToString(); }

  // Must stay above renderer_: members are built in declaration order and destroyed in reverse, so
  // the writer exists for the whole life of the renderer that points to it.
  FastStringWriter writer_;
  HtmlRenderer renderer_{&writer_};
};

// Soft keeps '>' and '"' as they are and still escapes '<' and '&'. EscapeOn false does not write
// specials raw but drops them: "a&b" gives "ab".
struct EscapeCase {
  std::string_view Input;
  bool Soft;
  bool EscapeOn;
  std::string_view Expected;
};

TEST_F(HtmlRendererTest, WriteEscape) {
  const EscapeCase cases[] = {
      {"a<b>c&d\"e", false, true, "a&lt;b&gt;c&amp;d&quot;e"},
      {"a<b>c&d\"e", true, true, "a&lt;b>c&amp;d\"e"},
      {"a&b", false, false, "ab"},
      {"<>&\"", false, false, ""},
      {"<<&&", true, true, "&lt;&lt;&amp;&amp;"},
      {"plain text without specials", false, true, "plain text without specials"},
      // Long runs go through the wide scan; specials at either end of a 16-byte block.
      {"0123456789abcde<0123456789abcdef&", false, true,
       "0123456789abcde&lt;0123456789abcdef&amp;"},
      {"\xC3\xA9t\xC3\xA9 \"x\" caf\xC3\xA9 <y> & z", false, true,
       "\xC3\xA9t\xC3\xA9 &quot;x&quot; caf\xC3\xA9 &lt;y&gt; &amp; z"},
  };
  for (const EscapeCase& c : cases) {
    FastStringWriter writer;
    HtmlRenderer renderer(&writer);
    renderer.EnableHtmlEscape = c.EscapeOn;
    renderer.WriteEscape(c.Input, c.Soft);
    EXPECT_EQ(writer.ToString(), c.Expected) << c.Input;
  }
}

// Every length around the 16-byte blocks of the fast scan, with a special at every position.
TEST_F(HtmlRendererTest, WriteEscapeFindsSpecialsAtEveryPosition) {
  // Lengths up to 70 cover zero to four full blocks and the remainders after them, as 70 is 4 * 16
  // + 6.
  for (int length = 1; length <= 70; ++length) {
    for (int at = 0; at < length; ++at) {
      for (const char special : {'<', '>', '&', '"'}) {
        std::string text(static_cast<std::size_t>(length), 'x');
        text[static_cast<std::size_t>(at)] = special;
        for (const bool soft : {false, true}) {
          std::string expected = text;
          // '<' and '&' are escaped in both modes, '>' and '"' only when not soft. With length 3
          // and '>' at 1, the result is "x&gt;x", or "x>x" when soft.
          const bool escaped = special == '<' || special == '&' || !soft;
          if (escaped) {
            expected.replace(static_cast<std::size_t>(at), 1,
                             special == '<'   ? "&lt;"
                             : special == '>' ? "&gt;"
                             : special == '&' ? "&amp;"
                                              : "&quot;");
          }
          FastStringWriter writer;
          HtmlRenderer renderer(&writer);
          renderer.WriteEscape(text, soft);
          // Ends the test at the first mismatch, since one wrong block step could otherwise report
          // a good part of the 19880 combinations.
          ASSERT_EQ(writer.ToString(), expected) << length << " " << at << " " << special;
        }
      }
    }
  }
}

// The escaped form by the plain rule, one character at a time.
std::string ReferenceEscape(std::string_view text, bool soft, bool escapeOn) {
  std::string escaped;
  for (const char c : text) {
    // A soft '>' or '"' does not count as special here, so it is kept even when escapeOn is false.
    // The other specials then match neither branch below and vanish.
    const bool special = c == '<' || c == '&' || (!soft && (c == '>' || c == '"'));
    if (!special) {
      escaped += c;
    } else if (escapeOn) {
      escaped += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : "&quot;";
    }
  }
  return escaped;
}

// Texts of every length around the wide steps with specials in runs and clusters, in every
// mode, whether the text fits the writer's free room or not.
TEST_F(HtmlRendererTest, WriteEscapeMatchesThePlainRule) {
  // The last two bytes form one UTF-8 character but are drawn separately, so texts can hold half
  // of it. Escaping goes by single bytes and must pass such halves through unchanged.
  const std::string_view alphabet = "ab<>&\"c d\xC3\xA9";
  std::vector<std::string> texts;
  for (int length = 0; length <= 70; ++length) {
    for (int seed = 0; seed < 6; ++seed) {
      std::string text;
      // Seeded from the loop counters alone, so each run makes the same texts and a failure can be
      // repeated. The unsigned arithmetic wraps by definition.
      unsigned state = static_cast<unsigned>(length * 31 + seed * 7 + 1);
      for (int i = 0; i < length; ++i) {
        state = state * 1103515245u + 12345u;
        // Takes the higher bits of the state, because the low bits of such a generator repeat
        // after a few steps.
        text += alphabet[(state >> 16) % alphabet.size()];
      }
      texts.push_back(text);
    }
  }
  // With escaping on this grows from 8001 to 23005 bytes (5000 * 4 + 3000 + 5), so room reckoned
  // from the input length would fall far short. With escaping off it shrinks to the 3000 'x'.
  texts.push_back(std::string(5000, '<') + std::string(3000, 'x') + "&");
  for (const std::string& text : texts) {
    for (const bool soft : {false, true}) {
      for (const bool escapeOn : {true, false}) {
        const std::string expected = ReferenceEscape(text, soft, escapeOn);
        FastStringWriter writer;
        HtmlRenderer renderer(&writer);
        renderer.EnableHtmlEscape = escapeOn;
        renderer.WriteEscape(text, soft);
        ASSERT_EQ(writer.ToString(), expected) << text;

        // Nearly full buffers: the writes that flush or grow take over.
        FastStringWriter full;
        HtmlRenderer fullRenderer(&full);
        fullRenderer.EnableHtmlEscape = escapeOn;
        full.Write(std::string(1020, '.'));
        fullRenderer.WriteEscape(text, soft);
        // Comparing the dots as well shows that text already in the buffer survives when the
        // writer makes room.
        ASSERT_EQ(full.ToString(), std::string(1020, '.') + expected) << text;

        // The callback below appends to this string by reference, so it is declared before the
        // writer and outlives it.
        std::string streamed;
        FastStringWriter streaming;
        streaming.StreamTo([&](std::string_view part) { streamed += part; }, 64);
        HtmlRenderer streamingRenderer(&streaming);
        streamingRenderer.EnableHtmlEscape = escapeOn;
        streamingRenderer.WriteEscape(text, soft);
        // Hands the callback whatever the writer still holds; compared earlier, the streamed text
        // could lack its tail.
        streaming.Flush();
        ASSERT_EQ(streamed, expected) << text;
      }
    }
  }
}

// An indent is written with the first text of a line, so an empty write must not count as text.
// The later "a" gives "> a": the indent was still pending and comes out once. Both the string_view
// and the StringSlice overload have to keep this.
TEST_F(HtmlRendererTest, EmptyEscapedTextWritesNoIndent) {
  renderer_.PushIndent(std::string("> "));
  renderer_.WriteEscape(std::string_view());
  renderer_.WriteEscape(StringSlice::Empty);
  EXPECT_EQ(Output(), "");
  renderer_.WriteEscape("a");
  EXPECT_EQ(Output(), "> a");
}

struct UrlCase {
  std::string_view Input;
  std::string_view Expected;
  // Copied to UseNonAsciiNoEscape. The default lets rows leave it out; the one row that sets it
  // expects the two bytes of the accented letter unchanged instead of "%C3%A9".
  bool NonAsciiNoEscape = false;
};

TEST_F(HtmlRendererTest, WriteEscapeUrl) {
  // A percent sign is kept, so "%41%20" is not encoded a second time, while '&' becomes an entity
  // because the result stands in HTML. Some literals are split after a hex escape: in "\xBC"
  // followed by "cher", the 'c' is a hex digit and would otherwise join the escape.
  const UrlCase cases[] = {
      {"a b<c", "a%20b%3Cc"},
      {"/x?a=1&b=2", "/x?a=1&amp;b=2"},
      {"%41%20", "%41%20"},
      {"\"'[\\]^`{|}~", "%22%27%5B%5C%5D%5E%60%7B%7C%7D%7E"},
      {"!#$%()*+,-./:;=?@_", "!#$%()*+,-./:;=?@_"},
      {std::string_view("\t\x7F", 2), "%09%7F"},
      {"/caf\xC3\xA9", "/caf%C3%A9"},
      {"/caf\xC3\xA9", "/caf\xC3\xA9", true},
      {"/\xF0\x9F\x98\x80", "/%F0%9F%98%80"},
      {"http://b\xC3\xBC"
       "cher.example/b\xC3\xBC"
       "cher?q=\xC3\xA9#x",
       "http://xn--bcher-kva.example/b%C3%BCcher?q=%C3%A9#x"},
      {"https://\xE4\xBE\x8B\xE3\x81\x88.jp:8080/", "https://xn--r8jz45g.jp:8080/"},
      // A host that would map to a space or a slash is left as written.
      {"http://a\xC2\xA0"
       "b.com/",
       "http://a%C2%A0b.com/"},
      {"http://a\xEF\xBC\x8F"
       "b.com/",
       "http://a%EF%BC%8Fb.com/"},
      // A full stop the mapping makes is a host's own.
      {"http://\xC3\xA9\xE3\x80\x82"
       "com/",
       "http://xn--9ca.com/"},
      // Only a host after a scheme is mapped, and a host written in ASCII keeps its case.
      {"http://Example.COM/\xC3\xA4", "http://Example.COM/%C3%A4"},
      {"HTTP://B\xC3\xBC"
       "cher.DE/",
       "HTTP://xn--bcher-kva.de/"},
      {"/\xC3\xA4/http://A", "/%C3%A4/http://A"},
      {"\xC2\x85://A", "%C2%85://A"},
      {"1a://\xC3\xA4", "1a://%C3%A4"},
  };
  for (const UrlCase& c : cases) {
    FastStringWriter writer;
    HtmlRenderer renderer(&writer);
    renderer.UseNonAsciiNoEscape = c.NonAsciiNoEscape;
    renderer.WriteEscapeUrl(c.Input);
    EXPECT_EQ(writer.ToString(), c.Expected) << c.Input;
  }
}

// Every byte, written with room to spare and into a nearly full buffer, comes out alike.
TEST_F(HtmlRendererTest, WriteEscapeUrlAlikeWithAndWithoutRoom) {
  std::string url;
  // The counter is an int because an unsigned char could never reach 256 and the loop would not
  // end.
  for (int c = 1; c < 256; ++c) url += static_cast<char>(c);
  for (const bool nonAsciiNoEscape : {false, true}) {
    FastStringWriter roomy;
    HtmlRenderer roomyRenderer(&roomy);
    roomyRenderer.UseNonAsciiNoEscape = nonAsciiNoEscape;
    roomyRenderer.WriteEscapeUrl(url);

    FastStringWriter full;
    HtmlRenderer fullRenderer(&full);
    fullRenderer.UseNonAsciiNoEscape = nonAsciiNoEscape;
    full.Write(std::string(1000, '.'));
    fullRenderer.WriteEscapeUrl(url);
    // The second writer starts with 1000 bytes in it, so the same URL meets a different amount of
    // free room; the dots must stay in front untouched.
    EXPECT_EQ(full.ToString(), std::string(1000, '.') + roomy.ToString());
    // Equality alone would hold if both ways were wrong alike, so this checks fixed text too. It
    // is the stretch of bytes from space to '(': space and both quotes are percent-encoded, '&'
    // becomes an entity, and '!', '#', '$', '%' and '(' stay.
    EXPECT_NE(roomy.ToString().find("%20!%22#$%&amp;%27("), std::string::npos);
    EXPECT_EQ(roomy.ToString().find('<'), std::string::npos);
  }
}

// An escaped byte comes out right wherever it falls among the kept bytes around it.
TEST_F(HtmlRendererTest, WriteEscapeUrlEscapesAtEveryOffset) {
  for (int before = 0; before < 10; ++before) {
    for (int after = 0; after < 10; ++after) {
      // Two neighbouring bytes need escaping, and together they grow from two bytes to six. With
      // before 2 and after 1, "aa <b" becomes "aa%20%3Cb", so a wrong copy length on either side
      // shows up as lost or doubled letters.
      const std::string url = std::string(before, 'a') + " <" + std::string(after, 'b');
      FastStringWriter writer;
      HtmlRenderer renderer(&writer);
      renderer.WriteEscapeUrl(url);
      EXPECT_EQ(writer.ToString(), std::string(before, 'a') + "%20%3C" + std::string(after, 'b'))
          << url;
    }
  }
}

// An international host is found wherever its non-ASCII byte falls: first, middle or last
// eight-byte step, and in URLs of every length around the steps.
TEST_F(HtmlRendererTest, InternationalHostFoundAtEveryOffset) {
  for (int before = 0; before < 18; ++before) {
    for (int after = 0; after < 10; ++after) {
      // The host has at most 27 characters (17 + 1 + 9), well below the 63 allowed in a label, so
      // a failure here is about finding the byte and not about a host that is too long.
      const std::string url =
          "http://" + std::string(before, 'a') + "\xC3\xBC" + std::string(after, 'b');
      FastStringWriter writer;
      HtmlRenderer renderer(&writer);
      renderer.WriteEscapeUrl(url);
      // Only the prefix is compared, as the rest of the encoded name differs with each length. The
      // missing '%' below shows that the host was mapped and not percent-encoded instead.
      EXPECT_TRUE(writer.ToString().starts_with("http://xn--")) << url;
      EXPECT_EQ(writer.ToString().find('%'), std::string::npos) << url;
    }
  }
}

TEST_F(HtmlRendererTest, InvalidInternationalHostIsEscapedAsItIs) {
  // A label longer than 63 characters is not a valid host name.
  const std::string host = "\xC3\xA9" + std::string(70, 'a');
  // The label has 71 characters, so the mapping fails and the host falls back to percent-encoding;
  // nothing is thrown and the path still follows.
  renderer_.WriteEscapeUrl("http://" + host + "/p");
  EXPECT_EQ(Output(), "http://%C3%A9" + std::string(70, 'a') + "/p");
}

TEST_F(HtmlRendererTest, BaseUrlResolvesRelativeUrlsBeforeTheRewriter) {
  renderer_.SetBaseUrl("https://Example.com/docs/guide/");
  std::vector<std::string> seen;
  // Records what the rewriter receives and returns it unchanged, so the output below shows the
  // effect of the base URL alone.
  renderer_.LinkRewriter = [&seen](const std::string& url) {
    seen.push_back(url);
    return url;
  };
  // "../img/a.png" climbs from /docs/guide/ to /docs/img/a.png. The next two destinations have a
  // scheme of their own and stay as they are, while "#top" is added to the whole base.
  renderer_.WriteEscapeUrl("../img/a.png").Write(' ');
  renderer_.WriteEscapeUrl("http://other.org/x").Write(' ');
  renderer_.WriteEscapeUrl("mailto:me@example.com").Write(' ');
  renderer_.WriteEscapeUrl("#top");
  EXPECT_EQ(Output(),
            "https://example.com/docs/img/a.png http://other.org/x mailto:me@example.com "
            "https://example.com/docs/guide/#top");
  EXPECT_EQ(seen.front(), "https://example.com/docs/img/a.png");
  // Resolved URLs carry the host in lower case, but the getter returns the base with the spelling
  // it was given.
  EXPECT_EQ(renderer_.BaseUrl(), "https://Example.com/docs/guide/");

  renderer_.LinkRewriter = [](const std::string& url) { return "/r?u=" + url; };
  // An empty string switches the base off, so the rewriter now gets " x" unresolved, and its
  // result is what is written. Only the end of the output is compared because the earlier URLs are
  // still in the writer.
  renderer_.SetBaseUrl("");
  renderer_.WriteEscapeUrl(" x");
  EXPECT_TRUE(Output().ends_with("/r?u=%20x"));
  // A base must be absolute; a relative one is refused with an exception.
  EXPECT_THROW(renderer_.SetBaseUrl("relative/path"), Helpers::ArgumentException);
}

// Destinations as authors write them hold what a URI cannot; they are still relative
// references, resolved against the base, and written encoded.
TEST_F(HtmlRendererTest, BaseUrlResolvesDestinationsAURICannotHoldAsWritten) {
  renderer_.SetBaseUrl("https://example.com/docs/");
  // A '%' that does not start a valid escape becomes "%25", while "%20" is kept. Only the first
  // '#' opens the fragment, so in "a#b#c" the second one turns into "%23".
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"caf\xC3\xA9.md", "https://example.com/docs/caf%C3%A9.md"},
      {"my notes.md", "https://example.com/docs/my%20notes.md"},
      {"a|b.md", "https://example.com/docs/a%7Cb.md"},
      {"a^b.md", "https://example.com/docs/a%5Eb.md"},
      {"a#x y", "https://example.com/docs/a#x%20y"},
      {"?q=\xC3\xA9", "https://example.com/docs/?q=%C3%A9"},
      {"x[1]{2}`\"<>\\.md", "https://example.com/docs/x%5B1%5D%7B2%7D%60%22%3C%3E%5C.md"},
      {"100%.md", "https://example.com/docs/100%25.md"},
      {"ok%20done.md", "https://example.com/docs/ok%20done.md"},
      {"a#b#c", "https://example.com/docs/a#b%23c"},
      {"https://other.org/caf\xC3\xA9", "https://other.org/caf%C3%A9"},
  };
  for (const auto& [destination, expected] : cases) {
    SCOPED_TRACE(destination);
    // Without the reset, Output() would still hold the URLs of the earlier rows.
    writer_.Reset();
    renderer_.WriteEscapeUrl(destination);
    EXPECT_EQ(Output(), expected);
  }
}

TEST_F(HtmlRendererTest, WriteAttributesInOrderWithEscapedValues) {
  // Attributes come out as id, then class, then properties, whatever order they were set in. A
  // property with no value is still written with an empty one, as in name="".
  Html::HtmlAttributes attributes;
  attributes.Id = "a\"b";
  attributes.AddClass("one");
  attributes.AddClass("t<wo");
  attributes.AddPropertyIfNotExist("data-x", std::optional<std::string_view>("1&2"));
  attributes.AddPropertyIfNotExist("we\"ird", std::optional<std::string_view>());
  renderer_.WriteAttributes(&attributes);
  EXPECT_EQ(Output(), " id=\"a&quot;b\" class=\"one t&lt;wo\" data-x=\"1&amp;2\" we\"ird=\"\"");

  FastStringWriter filtered;
  HtmlRenderer other(&filtered);
  // The filter sees class names only. It drops "one" by returning no value, but the separator
  // before the next name remains, hence the leading space in the expected class. Its result is
  // escaped afterwards: "c-t<wo" comes out as "c-t&lt;wo".
  other.WriteAttributes(&attributes, [](const std::string& name) -> std::optional<std::string> {
    if (name == "one") return std::nullopt;
    return "c-" + name;
  });
  EXPECT_EQ(filtered.ToString(),
            " id=\"a&quot;b\" class=\" c-t&lt;wo\" data-x=\"1&amp;2\" we\"ird=\"\"");

  other.WriteAttributes(static_cast<const Html::HtmlAttributes*>(nullptr));
  Html::HtmlAttributes empty;
  // A list that exists but holds no names must not produce an empty class attribute.
  empty.Classes = std::make_shared<Html::HtmlAttributes::ClassList>();
  FastStringWriter none;
  HtmlRenderer third(&none);
  third.WriteAttributes(&empty);
  EXPECT_EQ(none.ToString(), "");
}

// A writer of another kind: the renderer writes to it through the general calls only.
class PlainWriter final : public Helpers::TextWriter {
 public:
  // Overriding one Write hides the base's other overloads by name; the using-declaration below
  // makes them callable on this type again.
  void Write(char value) override { text += value; }
  using TextWriter::Write;
  std::string text;
};

// The class list goes straight into the engine's writer; any other writer gets it through the
// general calls. Both write the same bytes for every list.
TEST_F(HtmlRendererTest, ClassListsWrittenDirectlyAsThroughTheGeneralCalls) {
  // Every row holds at least one name, as names.front() labels a failure. Empty names are included
  // because the separators around them must still match, and the last name is 3010 bytes long, to
  // try a write far beyond a short buffer.
  const std::vector<std::vector<std::string>> lists = {
      {"language-example"},
      {"a"},
      {""},
      {"", "x", ""},
      {"one", "t<wo", "th&ree", "fo\"ur>"},
      {"language-a-name-much-longer-than-sixteen-characters<&>\""},
      {"language-" + std::string(3000, 'x') + "&"},
  };
  for (const bool escapeOn : {true, false}) {
    for (const bool withProperty : {false, true}) {
      for (const auto& names : lists) {
        // Attached to a node (a document's set, its list in the arena) and written from it.
        Syntax::MarkdownDocument document;
        auto* code = document.New<Syntax::CodeBlock>();
        Html::HtmlAttributes& attributes =
            Html::HtmlAttributesExtensions::GetAttributes(*code, document);
        attributes.AddClass("made-in-the-arena");  // then replaced, repeated names kept
        attributes.Classes->clear();
        // Filled directly and not through AddClass, so the list holds exactly the names of the
        // row, empty ones included.
        for (const std::string& name : names) attributes.Classes->emplace_back(name);
        if (withProperty)
          attributes.AddPropertyIfNotExist("p", std::optional<std::string_view>("v"));

        FastStringWriter fast;
        HtmlRenderer direct(&fast);
        direct.EnableHtmlEscape = escapeOn;
        // Writes the set twice, once found through the node and once passed as a pointer, so one
        // comparison covers both overloads; the '|' separates the two.
        direct.Write("<code").WriteAttributes(*code).Write('|').WriteAttributes(&attributes);
        PlainWriter plain;
        HtmlRenderer general(&plain);
        general.EnableHtmlEscape = escapeOn;
        general.Write("<code").WriteAttributes(*code).Write('|').WriteAttributes(&attributes);
        EXPECT_EQ(fast.ToString(), plain.text) << names.front();
      }
    }
  }
  // The loop above only shows that both ways agree. This checks the direct way against fixed text,
  // with a set that belongs to no node.
  FastStringWriter fast;
  HtmlRenderer renderer(&fast);
  Html::HtmlAttributes attributes;
  attributes.AddClass("a&b");
  renderer.WriteAttributes(&attributes);
  EXPECT_EQ(fast.ToString(), " class=\"a&amp;b\"");
}

TEST_F(HtmlRendererTest, WriteLeafRawLines) {
  Syntax::MarkdownDocument document;
  auto* code = document.New<Syntax::CodeBlock>();
  const std::string_view text = "a<\nb\nc&";
  // Slice ends are inclusive: 0 to 1 is "a<", 3 to 3 is "b" and 5 to 6 is "c&". The last line has
  // no line feed of its own, so a final one can only come from the renderer.
  code->AppendLine(document, StringSlice(text, 0, 1, Helpers::NewLine::LineFeed), 0, 0, 0, false);
  code->AppendLine(document, StringSlice(text, 3, 3, Helpers::NewLine::LineFeed), 0, 1, 3, false);
  code->AppendLine(document, StringSlice(text, 5, 6), 0, 2, 5, false);

  renderer_.WriteLeafRawLines(*code, false, false);
  EXPECT_EQ(Output(), "a<\nb\nc&");

  FastStringWriter escaped;
  HtmlRenderer other(&escaped);
  // With the first flag set, a newline follows the last line too. Without it, as above, newlines
  // stand only between lines.
  other.WriteLeafRawLines(*code, true, true);
  EXPECT_EQ(escaped.ToString(), "a&lt;\nb\nc&amp;\n");

  auto* empty = document.New<Syntax::CodeBlock>();
  // A block without lines writes nothing, not even the closing newline asked for, so the text of
  // the same writer stays as it was.
  other.WriteLeafRawLines(*empty, true, true);
  EXPECT_EQ(escaped.ToString(), "a&lt;\nb\nc&amp;\n");
}

// Lines straight into the buffer and through the indent-aware writes give the same text and
// leave the same line state (an empty last line does not start a line).
TEST_F(HtmlRendererTest, WriteLeafRawLinesKeepsLineStateAndIndents) {
  Syntax::MarkdownDocument document;
  auto* code = document.New<Syntax::CodeBlock>();
  const std::string_view text = "x>\n\nq\"";
  code->AppendLine(document, StringSlice(text, 0, 1, Helpers::NewLine::LineFeed), 0, 0, 0, false);
  // An end one below the start makes an empty slice, here the blank middle line.
  code->AppendLine(document, StringSlice(text, 3, 2, Helpers::NewLine::LineFeed), 0, 1, 3, false);
  code->AppendLine(document, StringSlice(text, 4, 5), 0, 2, 4, false);
  auto* trailingEmpty = document.New<Syntax::CodeBlock>();
  trailingEmpty->AppendLine(document, StringSlice(text, 0, 1, Helpers::NewLine::LineFeed), 0, 0, 0,
                            false);
  trailingEmpty->AppendLine(document, StringSlice(text, 3, 2), 0, 1, 3, false);

  struct LinesCase {
    Syntax::CodeBlock* Block;
    bool WriteEndOfLines;
    bool Escape;
    std::string_view Expected;
    std::string_view ExpectedIndented;
  };
  const LinesCase cases[] = {
      {code, true, true, "x&gt;\n\nq&quot;\n", "| x&gt;\n| \n| q&quot;\n"},
      {code, false, true, "x&gt;\n\nq&quot;", "| x&gt;\n| \n| q&quot;"},
      {code, false, false, "x>\n\nq\"", "| x>\n| \n| q\""},
      {trailingEmpty, false, true, "x&gt;\n", "| x&gt;\n"},
  };
  for (const LinesCase& c : cases) {
    FastStringWriter plain;
    HtmlRenderer plainRenderer(&plain);
    plainRenderer.WriteLeafRawLines(*c.Block, c.WriteEndOfLines, c.Escape);
    // EnsureLine adds a newline only when the writer is not at the start of a line, and the "!"
    // makes that visible. For trailingEmpty the output is already "x&gt;\n" and must become
    // "x&gt;\n!"; a second newline would mean that the empty last line had counted as text.
    plainRenderer.EnsureLine();
    plainRenderer.Write("!");
    EXPECT_EQ(plain.ToString(),
              std::string(c.Expected) + (c.Expected.ends_with('\n') ? "" : "\n") + "!")
        << c.Expected;

    FastStringWriter indented;
    HtmlRenderer indentedRenderer(&indented);
    indentedRenderer.PushIndent(std::string("| "));
    indentedRenderer.WriteLeafRawLines(*c.Block, c.WriteEndOfLines, c.Escape);
    // A blank line between others still gets its indent, but an empty last line gets none, so
    // trailingEmpty ends in a bare newline.
    EXPECT_EQ(indented.ToString(), c.ExpectedIndented) << c.Expected;
  }
}

TEST_F(HtmlRendererTest, SwitchGuardRestoresOnException) {
  renderer_.EnableHtmlForInline = true;
  try {
    // The guard sets the switch and puts the old value back in its destructor. Unwinding destroys
    // it before the handler runs, so a renderer that throws midway cannot leave the switch
    // changed.
    HtmlRenderer::SwitchGuard guard(renderer_.EnableHtmlForInline, false);
    EXPECT_FALSE(renderer_.EnableHtmlForInline);
    throw std::runtime_error("fail");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(renderer_.EnableHtmlForInline);
}

TEST_F(HtmlRendererTest, ConstructorInstallsTheSixteenCoreRenderersAndSwitches) {
  // Has to change together with the set of renderers the constructor installs.
  EXPECT_EQ(renderer_.ObjectRenderers().Count(), 16);
  EXPECT_TRUE(renderer_.EnableHtmlForBlock);
  EXPECT_TRUE(renderer_.EnableHtmlForInline);
  EXPECT_TRUE(renderer_.EnableHtmlEscape);
  EXPECT_FALSE(renderer_.ImplicitParagraph);
  EXPECT_FALSE(renderer_.UseNonAsciiNoEscape);
  EXPECT_THROW(HtmlRenderer(nullptr), Helpers::ArgumentNullException);
}

TEST_F(HtmlRendererTest, DeferredPiecesTakeTheirPlacesAtTheEnd) {
  // Asserted because WriteDeferred throws when deferring is not on, which would hide the real
  // cause of a failure.
  ASSERT_TRUE(renderer_.StartDeferring());
  int number = 0;
  std::string late = "early";
  renderer_.WriteDeferred([](HtmlRenderer& later) { later.Write("[first]"); });
  renderer_.Write("a");
  // Pieces run only in WriteDeferredPieces, so a variable captured by reference must live until
  // then, and its value at that moment is the one written.
  renderer_.WriteDeferred([&number](HtmlRenderer& later) { later.Write(std::to_string(number)); });
  renderer_.WriteDeferred([&late](HtmlRenderer& later) { later.WriteEscape(late); });
  renderer_.WriteDeferred([](HtmlRenderer&) {});
  renderer_.WriteLine("b");
  renderer_.Write("c");
  renderer_.WriteDeferred([](HtmlRenderer& later) { later.Write("[last]"); });
  // Until the end the writer holds the direct text alone; a piece leaves no mark in it.
  EXPECT_EQ(Output(), "ab\nc");
  // The pieces read what they need only now.
  number = 42;
  late = "<late>";
  // Each piece goes where the text stood when it was registered: "[first]" at 0, the number and
  // the late text both at 1 in the order they were added, and "[last]" at 4, after "ab\nc". The
  // piece that writes nothing leaves no gap. Deferring is over afterwards.
  renderer_.WriteDeferredPieces();
  EXPECT_FALSE(renderer_.CanDefer());
  EXPECT_EQ(Output(), "[first]a42&lt;late&gt;b\nc[last]");
  // The renderer writes on to its own writer, where it left off.
  renderer_.Write("d");
  EXPECT_EQ(Output(), "[first]a42&lt;late&gt;b\nc[last]d");
}

// A writer of the caller's own, which keeps nothing the renderer could put a text into later.
class CountingWriter final : public Helpers::TextWriter {
 public:
  void Write(char /*value*/) override { ++Count; }
  int Count = 0;
};

TEST_F(HtmlRendererTest, DeferringNeedsAWriterThatKeepsItsText) {
  CountingWriter counting;
  HtmlRenderer other(&counting);
  EXPECT_FALSE(other.StartDeferring());
  EXPECT_FALSE(other.CanDefer());
  // A refused start is not silently turned into immediate writing: the caller has to check
  // CanDefer or the result of StartDeferring first.
  EXPECT_THROW(other.WriteDeferred([](HtmlRenderer&) {}), Helpers::InvalidOperationException);

  FastStringWriter streaming;
  // A streaming writer passes its text on, so there would be nothing left to insert a piece into.
  streaming.StreamTo([](std::string_view) {}, 64);
  HtmlRenderer streamed(&streaming);
  EXPECT_FALSE(streamed.StartDeferring());

  // Pieces go into the writer deferring started with, and only while the renderer writes there.
  FastStringWriter first;
  FastStringWriter second;
  HtmlRenderer switched(&first);
  ASSERT_TRUE(switched.StartDeferring());
  // Changing the writer only suspends deferring; it can go on once the first writer is back.
  switched.SetWriter(&second);
  EXPECT_FALSE(switched.CanDefer());
  switched.SetWriter(&first);
  EXPECT_TRUE(switched.CanDefer());

  // Discarded pieces are never written.
  ASSERT_TRUE(renderer_.StartDeferring());
  renderer_.WriteDeferred([](HtmlRenderer& later) { later.Write("x"); });
  renderer_.DiscardDeferredPieces();
  EXPECT_FALSE(renderer_.CanDefer());
  // Harmless after a discard: it writes nothing and does not throw.
  renderer_.WriteDeferredPieces();
  EXPECT_EQ(Output(), "");
}

}  // namespace
}  // namespace ZarodorTests
