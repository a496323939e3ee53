/*
 * Builds code blocks by hand, without a parser, renders them through a RoundtripRenderer and
 * compares the written text character for character. The fixture holds the document, the writer
 * and the renderer; its helpers copy text into the document and append lines to a block. Each test
 * then sets the fence counts, trivia or indentation it needs and calls Write once, so the expected
 * string shows which part of the block each space and line end comes from.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/helpers/FastStringWriter.h"
#include "engine/renderers/roundtrip/CodeBlockRenderer.h"
#include "engine/renderers/roundtrip/RoundtripRenderer.h"
#include "engine/syntax/CodeBlock.h"
#include "engine/syntax/FencedCodeBlock.h"
#include "engine/syntax/MarkdownDocument.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;
using namespace Zarodor::Renderers;
using namespace Zarodor::Renderers::Roundtrip;

using Helpers::FastStringWriter;
using Helpers::NewLine;
using Helpers::StringSlice;

class RoundtripCodeBlockRendererTest : public ::testing::Test {
 protected:
  RoundtripCodeBlockRendererTest() {
    renderer_.ObjectRenderers().Add(std::make_unique<CodeBlockRenderer>());
  }

  // The end index of a slice is inclusive: "js" gives 0 to 1, and an empty text gives 0 to -1, an
  // empty slice. The slice points at the document's copy, not at the caller's text.
  StringSlice Text(std::string_view text, NewLine newLine = NewLine::None) {
    const std::string_view copy = document_.CopyString(text);
    return StringSlice(copy, 0, static_cast<int>(copy.size()) - 1, newLine);
  }

  void AddLine(Syntax::LeafBlock& leaf, std::string_view text, int line) {
    leaf.AppendLine(document_, Text(text, NewLine::LineFeed), 0, line, 0, true);
  }

  Syntax::FencedCodeBlock* Fenced(int opening, int closing) {
    auto* fenced = document_.New<Syntax::FencedCodeBlock>();
    fenced->FencedChar = '`';
    fenced->OpeningFencedCharCount = opening;
    fenced->ClosingFencedCharCount = closing;
    fenced->Info = "js";
    fenced->GetOrSetFenceTrivia().UnescapedInfo = Text("js");
    fenced->GetOrSetFenceTrivia().TriviaAfterInfo = Text("  ");
    // The line end after the info string is kept in this separate record; without it the first
    // code line would follow the opening fence directly.
    fenced->GetOrSetDerivedTrivia<Syntax::FencedCodeBlock::TriviaProperties>().InfoNewLine =
        NewLine::LineFeed;
    AddLine(*fenced, "code", 1);
    fenced->NewLine = NewLine::LineFeed;
    return fenced;
  }

  Syntax::MarkdownDocument document_;
  // Declared before the renderer, whose initializer takes its address.
  FastStringWriter writer_;
  RoundtripRenderer renderer_{&writer_};
};

TEST_F(RoundtripCodeBlockRendererTest, FencesKeepTheirLengths) {
  renderer_.Write(Fenced(4, 5));
  EXPECT_EQ(writer_.ToString(), "````js  \ncode\n`````\n");
}

TEST_F(RoundtripCodeBlockRendererTest, MissingClosingFenceAddsNoLineEnd) {
  // With a closing count of 0 the output stops after the line feed of "code", although the block's
  // own NewLine is set too.
  renderer_.Write(Fenced(3, 0));
  EXPECT_EQ(writer_.ToString(), "```js  \ncode\n");
}

TEST_F(RoundtripCodeBlockRendererTest, IndentedLinesGetTheirOwnIndentationBack) {
  auto* code = document_.New<Syntax::CodeBlock>();
  AddLine(*code, "a", 0);
  AddLine(*code, "", 1);
  AddLine(*code, "b", 2);
  // One entry per line, in the same order. The empty second line has an entry as well, so its four
  // spaces come back.
  code->CodeBlockLines = {{Text("    ")}, {Text("    ")}, {Text("      ")}};
  auto& trivia = code->GetOrSetBlockTrivia();
  trivia.LinesBefore = std::make_unique<std::vector<StringSlice>>(
      std::vector<StringSlice>{Text("", NewLine::LineFeed)});
  trivia.LinesAfter = std::make_unique<std::vector<StringSlice>>(
      std::vector<StringSlice>{Text("  ", NewLine::CarriageReturnLineFeed)});
  renderer_.Write(code);
  EXPECT_EQ(writer_.ToString(), "\n    a\n    \n      b\n  \r\n");
  // An indent left on the renderer would also be put before whatever it writes next.
  EXPECT_TRUE(renderer_.Indents.empty());
}

TEST_F(RoundtripCodeBlockRendererTest, BlockWithoutTriviaWritesOnlyItsFencesAndLines) {
  auto* fenced = document_.New<Syntax::FencedCodeBlock>();
  fenced->FencedChar = '~';
  fenced->OpeningFencedCharCount = 3;
  fenced->ClosingFencedCharCount = 3;
  AddLine(*fenced, "x", 1);
  renderer_.Write(fenced);
  // No info line ending without a trivia record; the closing fence takes the last line's.
  EXPECT_EQ(writer_.ToString(), "~~~x\n~~~\n");
}

}  // namespace
}  // namespace ZarodorTests
