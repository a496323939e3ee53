/*
 * Supplies the line operations that round-trip object renderers call around and inside a block.
 * Lines before and after come from the block's trivia record, a leaf's content from its line
 * group. Both go out slice by slice, each with its own stored line ending, and leave
 * PreviousWasLine set for the text that follows.
 */
#include "engine/renderers/roundtrip/RoundtripRenderer.h"

#include <vector>

#include "engine/helpers/NewLine.h"
#include "engine/syntax/Block.h"
#include "engine/syntax/LeafBlock.h"

namespace Zarodor::Renderers::Roundtrip {

using Helpers::NewLineExtensions;
using Helpers::StringSlice;

namespace {

void WriteLines(RoundtripRenderer& renderer, const std::vector<StringSlice>* lines) {
  if (lines == nullptr) return;
  for (const StringSlice& line : *lines) {
    renderer.Write(line);
    renderer.Write(NewLineExtensions::AsString(line.NewLine));
    renderer.PreviousWasLine = true;
  }
}

}  // namespace

RoundtripRenderer::RoundtripRenderer(Helpers::TextWriter* writer)
    : TextRendererBase<RoundtripRenderer>(writer) {}

RoundtripRenderer::~RoundtripRenderer() = default;

void RoundtripRenderer::RenderLinesBefore(const Syntax::Block& block) {
  const auto* trivia = block.TryGetBlockTrivia();
  if (trivia != nullptr) WriteLines(*this, trivia->LinesBefore.get());
}

void RoundtripRenderer::RenderLinesAfter(const Syntax::Block& block) {
  // Set even when the block has no trivia record, so the next output still counts as following a
  // line.
  PreviousWasLine = true;
  const auto* trivia = block.TryGetBlockTrivia();
  if (trivia != nullptr) WriteLines(*this, trivia->LinesAfter.get());
}

void RoundtripRenderer::WriteLeafRawLines(const Syntax::LeafBlock& leafBlock) {
  const Helpers::StringLineGroup& lines = leafBlock.Lines;
  if (lines.Count() <= 0 || lines.Lines() == nullptr) return;
  for (const Helpers::StringLine& line : lines) {
    Write(line.Slice);
    Write(NewLineExtensions::AsString(line.Slice.NewLine));
    PreviousWasLine = true;
  }
}

}  // namespace Zarodor::Renderers::Roundtrip
