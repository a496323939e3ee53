/*
 * Checks how heading ids are made from the heading's text and how an inline type can add words to
 * that text. MarkParser turns two marks into test inlines, Convert runs a whole conversion with
 * that parser and automatic ids, and the expected HTML shows the id beside the visible heading. Id
 * text writers are registered per inline type through static calls, so a registration made in one
 * test remains for the tests that run after it in the same process. The last two tests cover
 * repeated setup and the suffixes of equal headings.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Markdown.h"
#include "engine/MarkdownExtensions.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/autoidentifiers/AutoIdentifierExtension.h"
#include "engine/extensions/autoidentifiers/AutoIdentifierOptions.h"
#include "engine/parsers/HeadingBlockParser.h"
#include "engine/parsers/InlineParser.h"
#include "engine/parsers/InlineProcessor.h"
#include "engine/parsers/ParagraphBlockParser.h"
#include "engine/renderers/HtmlRenderer.h"
#include "engine/syntax/NodeCapabilities.h"
#include "engine/syntax/inlines/Inline.h"

namespace ZarodorTests {
namespace {

using Zarodor::MarkdownExtensions;
using Zarodor::MarkdownPipelineBuilder;
using Zarodor::Extensions::AutoIdentifiers::AutoIdentifierOptions;
// The id text writers that the heading identifiers read.
using IdTexts = Zarodor::Syntax::NodeCapability<Zarodor::Syntax::Capabilities::IdText>;

// An inline standing for a word the reader sees ("%x" reads "sigma"), like a family's inline.
class SigmaInline final : public Zarodor::Syntax::Inlines::Inline {};
// One the id ignores: nothing registered.
class SilentInline final : public Zarodor::Syntax::Inlines::Inline {};

class MarkParser final : public Zarodor::Parsers::InlineParser {
 public:
  // Match is written for these two characters: its else branch takes whatever is not a percent
  // sign to be the tilde.
  MarkParser() { OpeningCharacters = {U'%', U'~'}; }
  bool Match(Zarodor::Parsers::InlineProcessor& processor,
             Zarodor::Helpers::StringSlice& slice) override {
    const char c = slice.CurrentChar();
    if (c == '%') {
      processor.Emit(processor.New<SigmaInline>());
    } else {
      processor.Emit(processor.New<SilentInline>());
    }
    // The mark has to be consumed before true is returned, otherwise the slice would still stand
    // on the character just handled.
    slice.NextChar();
    return true;
  }
};

std::string Convert(const std::string& markdown) {
  MarkdownPipelineBuilder builder;
  builder.InlineParsers.Add(std::make_unique<MarkParser>());
  MarkdownExtensions::UseAutoIdentifiers(builder, AutoIdentifierOptions::None);
  return Zarodor::Markdown::ToHtml(markdown, builder.Build());
}

TEST(HeadingIdText, RegisteredInlineGivesItsText) {
  IdTexts::Register<SigmaInline>(
      [](Zarodor::Renderers::HtmlRenderer& renderer, Zarodor::Syntax::Inlines::Inline&) {
        renderer.Write("sigma");
      });
  // The id text reads "A sigma b" and becomes a-sigma-b, while the inline writes nothing in the
  // heading itself, so the spaces on its two sides meet.
  EXPECT_EQ(Convert("# A % b\n"), "<h1 id=\"a-sigma-b\">A  b</h1>\n");
}

TEST(HeadingIdText, UnregisteredInlineGivesNothing) {
  // The id text is "A", two spaces and "b"; the run of spaces gives a single hyphen.
  EXPECT_EQ(Convert("# A ~ b\n"), "<h1 id=\"a-b\">A  b</h1>\n");
}

TEST(HeadingIdText, FirstWriterOfATypeStays) {
  // Registers the same text as the earlier test, so the outcome is the same whether or not that
  // test ran first.
  IdTexts::Register<SigmaInline>(
      [](Zarodor::Renderers::HtmlRenderer& renderer, Zarodor::Syntax::Inlines::Inline&) {
        renderer.Write("sigma");
      });
  IdTexts::Register<SigmaInline>(
      [](Zarodor::Renderers::HtmlRenderer& renderer, Zarodor::Syntax::Inlines::Inline&) {
        renderer.Write("other");
      });
  EXPECT_EQ(Convert("# %\n"), "<h1 id=\"sigma\"></h1>\n");
}

TEST(HeadingIdText, NullWriterIsRefused) {
  // The refusal also keeps SilentInline without a writer, which the test of unregistered inlines
  // depends on.
  EXPECT_THROW(IdTexts::Register<SilentInline>(nullptr), std::invalid_argument);
}

TEST(AutoIdentifierExtension, SetupTwiceSubscribesOncePerParser) {
  MarkdownPipelineBuilder builder;
  Zarodor::Extensions::AutoIdentifiers::AutoIdentifierExtension extension(
      AutoIdentifierOptions::None);
  extension.Setup(builder);
  extension.Setup(builder);
  // The extension listens to closed blocks of both parsers; a second handler on either would
  // process each of its blocks twice.
  EXPECT_EQ(builder.BlockParsers.Find<Zarodor::Parsers::HeadingBlockParser>()->Closed.Count(), 1);
  EXPECT_EQ(builder.BlockParsers.Find<Zarodor::Parsers::ParagraphBlockParser>()->Closed.Count(), 1);
}

TEST(AutoIdentifierExtension, ManyEqualHeadingsGetConsecutiveSuffixes) {
  std::string markdown;
  std::string expected;
  for (int i = 0; i < 300; ++i) {
    markdown += "# Same\n";
    // The first heading gets the bare "same", the second "same-1" and the last, at i = 299,
    // "same-299".
    expected +=
        "<h1 id=\"same" + (i == 0 ? std::string() : "-" + std::to_string(i)) + "\">Same</h1>\n";
  }
  EXPECT_EQ(Convert(markdown), expected);
}

}  // namespace
}  // namespace ZarodorTests
