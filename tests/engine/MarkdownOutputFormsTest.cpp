// The ways of getting a document's HTML give the same bytes: the text form (which parses a view
// of the caller's text, and renders the default pipeline's blocks as their inlines are parsed),
// the document form (whose document owns a copy), the writer form, and rendering through a
// renderer pointed at a writer of the caller's own, kept or streamed. Run on the benchmark
// documents, so the speed work measured there cannot change what is written.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/BenchInputs.h"
#include "engine/Markdown.h"
#include "engine/MarkdownExtensions.h"
#include "engine/MarkdownPipeline.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/helpers/FastStringWriter.h"
#include "engine/parsers/MarkdownParser.h"
#include "engine/renderers/HtmlRenderer.h"
#include "engine/syntax/MarkdownDocument.h"

namespace ZarodorTests {
namespace {

using Zarodor::Markdown;
using Zarodor::MarkdownPipeline;
using Zarodor::Parsers::MarkdownParser;

struct Document {
  const char* Name;
  std::string Text;
};

// The benchmark documents, one of them with U+0000 scattered through it (the text form must
// copy that one), and the empty text.
std::vector<Document> Documents() {
  std::string withNulls = ZarodorBench::SpecText().substr(0, 40000);
  for (std::size_t at = 17; at < withNulls.size(); at += 997) withNulls[at] = '\0';
  return {{"spec", ZarodorBench::SpecText()},
          {"generated", ZarodorBench::GeneratedText()},
          {"spec-with-nulls", withNulls},
          {"empty", ""}};
}

std::string ThroughOwnWriter(std::string_view text,
                             const std::shared_ptr<MarkdownPipeline>& pipeline) {
  const auto document = MarkdownParser::Parse(text, pipeline);
  Zarodor::Helpers::FastStringWriter writer;
  writer.SetNewLine(std::string_view("\n"));
  {
    auto renderer = pipeline->RentHtmlRenderer(&writer);
    renderer->Render(*document);
    renderer->Writer().Flush();
  }
  return writer.ToString();
}

// Streams the HTML out through a small buffer, as md2html does with standard output.
std::string ThroughStreamingWriter(std::string_view text,
                                   const std::shared_ptr<MarkdownPipeline>& pipeline) {
  const auto document = MarkdownParser::ParseBorrowed(text, pipeline);
  std::string streamed;
  Zarodor::Helpers::FastStringWriter writer;
  writer.StreamTo([&streamed](std::string_view part) { streamed += part; }, 1024);
  {
    auto renderer = pipeline->RentHtmlRenderer(&writer);
    renderer->Render(*document);
    renderer->Writer().Flush();
  }
  return streamed;
}

// Markdown::WriteHtml into a writer that streams through a small buffer, as md2html does.
std::string ThroughWriteHtml(std::string_view text,
                             const std::shared_ptr<MarkdownPipeline>& pipeline) {
  std::string streamed;
  Zarodor::Helpers::FastStringWriter writer;
  writer.StreamTo([&streamed](std::string_view part) { streamed += part; }, 1024);
  Markdown::WriteHtml(text, writer, pipeline);
  return streamed;
}

// Markdown::WriteHtml into a writer that keeps its text and holds some already: texts known only
// at the end are put in their places there.
std::string ThroughKeptWriteHtml(std::string_view text,
                                 const std::shared_ptr<MarkdownPipeline>& pipeline) {
  constexpr std::string_view before = "<!-- before -->\n";
  Zarodor::Helpers::FastStringWriter writer;
  writer.Write(before);
  Markdown::WriteHtml(text, writer, pipeline);
  const std::string_view written = writer.View();
  EXPECT_TRUE(written.starts_with(before));
  return std::string(written.substr(before.size()));
}

void ExpectSameBytes(const std::shared_ptr<MarkdownPipeline>& pipeline) {
  for (const Document& document : Documents()) {
    SCOPED_TRACE(document.Name);
    const std::string fromText = Markdown::ToHtml(document.Text, pipeline);
    EXPECT_TRUE(fromText ==
                Markdown::ToHtml(*MarkdownParser::Parse(document.Text, pipeline), pipeline));
    EXPECT_TRUE(fromText == ThroughOwnWriter(document.Text, pipeline));
    EXPECT_TRUE(fromText == ThroughStreamingWriter(document.Text, pipeline));
    EXPECT_TRUE(fromText == ThroughWriteHtml(document.Text, pipeline));
    // A second call reuses the pooled renderer, whose buffer the first one took away.
    EXPECT_TRUE(fromText == Markdown::ToHtml(document.Text, pipeline));
    EXPECT_EQ(fromText.empty(), document.Text.empty());
  }
}

TEST(MarkdownOutputFormsTest, CorePipelineFormsAgree) {
  ExpectSameBytes(Markdown::DefaultPipeline());
}

TEST(MarkdownOutputFormsTest, ExtendedPipelineFormsAgree) {
  Zarodor::MarkdownPipelineBuilder builder;
  Zarodor::MarkdownExtensions::Configure(
      builder, std::string_view("pipetables+footnotes+attributes+definitionlists+autoidentifiers+"
                                "emphasisextras+tasklists+autolinks"));
  ExpectSameBytes(builder.Build());
}

// The converter's set renders in stages too, except where a block's output waits for a later
// one: each text holds enough leaves before and after its case for several stages.
TEST(MarkdownOutputFormsTest, ConverterSetStagesAgreeWithTheWholeTree) {
  Zarodor::MarkdownPipelineBuilder builder;
  Zarodor::MarkdownExtensions::Configure(builder, std::string_view("advanced"));
  const std::shared_ptr<MarkdownPipeline> pipeline = builder.Build();
  std::string filler;
  for (int i = 0; i < 150; i++) filler += "*[HTML]: Hyper\n\nHTML x *y* [z](u)\n\n";
  const std::vector<std::string> cases = {
      "[Later heading] goes down.\n\n",     // a heading reference before its heading
      "Note[^1].\n\n[^1]: The note.\n\n",   // notes gather at the end
      "{.lone}\n\n",                        // a lone group names the next block
      "own text\na | b\n--|--\nc | d\n\n",  // a table after its paragraph's own text
      "> [!NOTE]\n> alert\n\n",             // an alert in a quote's place
      "a | b\n--|--\nc | d\n\n",            // a plain table
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    const std::string document = filler + text + filler + "# Later heading\n\n" + filler;
    const std::string staged = Markdown::ToHtml(document, pipeline);
    EXPECT_TRUE(staged == Markdown::ToHtml(*MarkdownParser::Parse(document, pipeline), pipeline));
    EXPECT_TRUE(staged == ThroughWriteHtml(document, pipeline));
    EXPECT_TRUE(staged == ThroughKeptWriteHtml(document, pipeline));
  }
}

// A conversion that fails half-way (here nesting past the limit, after a reference whose number
// waits for the end) leaves nothing behind in the pooled renderer for the next one.
TEST(MarkdownOutputFormsTest, FailedConversionLeavesNoDeferredText) {
  Zarodor::MarkdownPipelineBuilder builder;
  Zarodor::MarkdownExtensions::Configure(builder, std::string_view("footnotes"));
  const std::shared_ptr<MarkdownPipeline> pipeline = builder.Build();
  std::string filler;
  for (int i = 0; i < 100; i++) filler += "filler\n\n";
  const std::string failing =
      "Note[^1].\n\n" + filler + std::string(1000, '>') + " deep\n\n[^1]: The note.\n";
  EXPECT_ANY_THROW(Markdown::ToHtml(failing, pipeline));
  const std::string good = "Note[^1].\n\n" + filler + "[^1]: The note.\n";
  EXPECT_TRUE(Markdown::ToHtml(good, pipeline) ==
              Markdown::ToHtml(*MarkdownParser::Parse(good, pipeline), pipeline));
}

TEST(MarkdownOutputFormsTest, TextFormCopiesOnlyToReplaceNulls) {
  const std::string clean = "a *b*\n";
  const auto borrowed = MarkdownParser::ParseBorrowed(clean);
  EXPECT_EQ(borrowed->SourceText().data(), clean.data());

  const std::string withNull("a\0b\n", 4);
  const auto copied = MarkdownParser::ParseBorrowed(withNull);
  EXPECT_NE(copied->SourceText().data(), withNull.data());
  EXPECT_EQ(copied->SourceText(),
            "a\xEF\xBF\xBD"
            "b\n");
  EXPECT_EQ(Markdown::ToHtml(withNull),
            "<p>a\xEF\xBF\xBD"
            "b</p>\n");
}

// The text form finds a U+0000 while it cuts lines, then goes on in a replaced copy: wherever
// the first one sits, the result is the copying form's.
TEST(MarkdownOutputFormsTest, TextFormReplacesNullsWhereverTheyStart) {
  using namespace std::string_literals;
  const std::string texts[] = {
      "\0"s,
      "\0# a\n"s,
      "# a\n\n- b\n- c\0\n"s,
      "para\ngraph\n\n> quote \0 with \0 two\n"s,
      "```\ncode\n\0\n```\n"s,
      "[x]: /u\0rl\n\n[x]\n"s,
      std::string(40, 'a') + "\n\n" + std::string(17, 'b') + "\0"s,
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(testing::PrintToString(text));
    const auto borrowed = MarkdownParser::ParseBorrowed(text);
    const auto copied = MarkdownParser::Parse(text);
    EXPECT_EQ(borrowed->SourceText(), copied->SourceText());
    EXPECT_EQ(Markdown::ToHtml(*borrowed), Markdown::ToHtml(*copied));
    EXPECT_EQ(Markdown::ToHtml(text), Markdown::ToHtml(*copied));
  }
}

// A failure half-way through the default pipeline's staged conversion still raises, and keeps
// what was written before it (the paragraphs before are more than one stage).
TEST(MarkdownOutputFormsTest, WriteHtmlKeepsWhatWasWrittenBeforeAFailure) {
  std::string text;
  for (int i = 0; i < 100; i++) text += "before\n\n";
  text += std::string(200, '>') + " deep\n";
  std::string streamed;
  Zarodor::Helpers::FastStringWriter writer;
  writer.StreamTo([&streamed](std::string_view part) { streamed += part; }, 1024);
  EXPECT_ANY_THROW(Markdown::WriteHtml(text, writer));
  writer.Flush();
  EXPECT_EQ(streamed.substr(0, 14), "<p>before</p>\n");
  EXPECT_ANY_THROW(Markdown::ToHtml(text));
}

}  // namespace
}  // namespace ZarodorTests
