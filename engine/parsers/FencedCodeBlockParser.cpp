#include "engine/parsers/FencedCodeBlockParser.h"

#include <algorithm>
#include <utility>

#include "engine/parsers/BlockProcessor.h"

namespace Zarodor::Parsers {

using Syntax::FencedCodeBlock;

FencedCodeBlockParser::FencedCodeBlockParser() {
  OpeningCharacters = {U'`', U'~'};
  SetInfoPrefix("language-");
}

FencedCodeBlock* FencedCodeBlockParser::CreateFencedBlock(BlockProcessor& processor) {
  auto* block = processor.New<FencedCodeBlock>(this);
  block->IndentCount = processor.Indent();
  if (processor.TrackTrivia()) {
    auto& trivia = block->GetOrSetBlockTrivia();
    trivia.LinesBefore = std::move(BlockProcessorInternals::LinesBefore(processor));
    trivia.TriviaBefore = processor.UseTrivia(processor.Start() - 1);
    block->NewLine = processor.Line().NewLine;
    block->GetOrSetDerivedTrivia<FencedCodeBlock::TriviaProperties>().InfoNewLine =
        processor.Line().NewLine;
  }
  return block;
}

BlockState FencedCodeBlockParser::TryContinue(BlockProcessor& processor, Syntax::Block& block) {
  auto& fenced = static_cast<FencedCodeBlock&>(block);
  // The usual line: content that cannot close the fence, in a fence that was not indented. Kept
  // free of calls, so that it needs no stack frame.
  if (processor.CurrentChar() != fenced.FencedChar && fenced.IndentCount == 0) {
    processor.GoToIndentStart();
    return BlockState::Continue;
  }
  return ContinueLine(processor, fenced);
}

// Not inlined: the usual line then needs no saved registers.
[[gnu::noinline]] BlockState FencedCodeBlockParser::ContinueLine(BlockProcessor& processor,
                                                                 FencedCodeBlock& fenced) {
  const int indent = processor.Indent();
  const BlockState state = ContinueFenced(processor, fenced, fenced);
  if (state == BlockState::Continue && !processor.TrackTrivia() && indent > 0) {
    // Content lines lose up to as many columns of indentation as the opening fence had (a tab
    // is split).
    processor.GoToColumn(processor.ColumnBeforeIndent() + std::min(indent, fenced.IndentCount));
  }
  return state;
}

}  // namespace Zarodor::Parsers
