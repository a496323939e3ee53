/*
 * Rebuilds a code block's source text from the pieces stored on the node. Write puts the kept
 * lines before and after around the block and branches on the stored node kind. Fenced blocks are
 * put together piece by piece in source order, while indented ones go through the renderer's
 * raw-line writer with one indent pushed per line.
 */
#include "engine/renderers/roundtrip/CodeBlockRenderer.h"

#include <string>
#include <vector>

#include "engine/helpers/NewLine.h"
#include "engine/syntax/FencedCodeBlock.h"

namespace Zarodor::Renderers::Roundtrip {

using Helpers::NewLineExtensions;
using Helpers::StringSlice;

namespace {

void WriteIfNotEmpty(RoundtripRenderer& renderer, const StringSlice& slice) {
  if (!slice.IsEmpty()) renderer.Write(slice);
}

void WriteFenced(RoundtripRenderer& renderer, Syntax::FencedCodeBlock& fenced) {
  WriteIfNotEmpty(renderer, fenced.TriviaBefore());
  renderer.Write(
      std::string(static_cast<std::size_t>(fenced.OpeningFencedCharCount), fenced.FencedChar));
  WriteIfNotEmpty(renderer, fenced.TriviaAfterFencedChar());
  if (fenced.Info.has_value()) WriteIfNotEmpty(renderer, fenced.UnescapedInfo());
  WriteIfNotEmpty(renderer, fenced.TriviaAfterInfo());
  if (fenced.Arguments.has_value() && !fenced.Arguments->empty()) {
    WriteIfNotEmpty(renderer, fenced.UnescapedArguments());
  }
  WriteIfNotEmpty(renderer, fenced.TriviaAfterArguments());

  const auto* trivia = fenced.TryGetDerivedTrivia<Syntax::FencedCodeBlock::TriviaProperties>();
  renderer.Write(NewLineExtensions::AsString(trivia != nullptr ? trivia->InfoNewLine
                                                               : Helpers::NewLine::None));
  // The line ending above went out through plain Write, so the line-start state is set by hand
  // before the content.
  renderer.PreviousWasLine = true;

  renderer.WriteLeafRawLines(fenced);

  WriteIfNotEmpty(renderer, fenced.TriviaBeforeClosingFence());
  renderer.Write(
      std::string(static_cast<std::size_t>(fenced.ClosingFencedCharCount), fenced.FencedChar));
  // A count of 0 wrote an empty string above and adds no line ending here; a count of 3 with '~'
  // wrote "~~~" and now ends that line.
  if (fenced.ClosingFencedCharCount > 0) {
    renderer.Write(NewLineExtensions::AsString(fenced.NewLine));
    renderer.PreviousWasLine = true;
  }
  WriteIfNotEmpty(renderer, fenced.TriviaAfter());
}

}  // namespace

void CodeBlockRenderer::Write(RoundtripRenderer& renderer, Syntax::CodeBlock& codeBlock) {
  renderer.RenderLinesBefore(codeBlock);
  if (codeBlock.GetNodeType() == Syntax::NodeType::FencedCodeBlock) {
    WriteFenced(renderer, static_cast<Syntax::FencedCodeBlock&>(codeBlock));
  } else {
    // Each line start gets back the indentation it had.
    std::vector<std::string> indents;
    indents.reserve(codeBlock.CodeBlockLines.size());
    for (const auto& line : codeBlock.CodeBlockLines)
      indents.push_back(line.TriviaBefore.ToString());
    renderer.PushIndent(std::move(indents));
    renderer.WriteLeafRawLines(codeBlock);
    // Balances the push above, so that these indents do not stay in force for the lines after the
    // block.
    renderer.PopIndent();
  }
  renderer.RenderLinesAfter(codeBlock);
}

}  // namespace Zarodor::Renderers::Roundtrip
