#include "engine/parsers/FencedCodeBlockParser.h"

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
  if (processor.TrackTrivia) {
    auto& trivia = block->GetOrSetBlockTrivia();
    trivia.LinesBefore = std::move(processor.LinesBefore);
    trivia.TriviaBefore = processor.UseTrivia(processor.Start() - 1);
    block->NewLine = processor.Line.NewLine;
    block->GetOrSetDerivedTrivia<FencedCodeBlock::TriviaProperties>().InfoNewLine =
        processor.Line.NewLine;
  }
  return block;
}

BlockState FencedCodeBlockParser::TryContinue(BlockProcessor& processor, Syntax::Block& block) {
  auto& fenced = static_cast<FencedCodeBlock&>(block);
  const BlockState state = ContinueFenced(processor, block, fenced);
  if (state == BlockState::Continue && !processor.TrackTrivia) {
    // Content lines lose up to as many spaces as the opening fence was indented (not tabs).
    const int indentCount = fenced.IndentCount;
    for (int i = 0; i < indentCount && processor.CurrentChar() == ' '; ++i) processor.NextChar();
  }
  return state;
}

}  // namespace Zarodor::Parsers
