/*
 * Scans a line that opens with '-' and, when it could be a table separator, appends it to the
 * current paragraph directly, so that the inline stage later reads it as text.
 */
#include "engine/extensions/tables/PipeTableBlockParser.h"

#include "engine/parsers/BlockProcessor.h"
#include "engine/syntax/ParagraphBlock.h"

namespace Zarodor::Extensions::Tables {

using Parsers::BlockState;

PipeTableBlockParser::PipeTableBlockParser() { OpeningCharacters = {U'-'}; }

BlockState PipeTableBlockParser::TryOpen(Parsers::BlockProcessor& processor) {
  Syntax::Block* current = processor.CurrentBlock();
  if (current == nullptr || current->GetNodeType() != Syntax::NodeType::ParagraphBlock ||
      processor.Indent() >= 4) {
    return BlockState::None;
  }

  const Helpers::StringSlice& line = processor.Line();
  int pipes = 0;
  // Starts past the opening '-': "--|--" counts one pipe, while "- a|b" stops at the 'a', and a
  // tab ends the scan too.
  for (int i = line.Start + 1; i <= line.End; ++i) {
    const char c = line.Text[static_cast<std::size_t>(i)];
    if (c == '|') {
      ++pipes;
    } else if (c != ' ' && c != '-' && c != ':') {
      return BlockState::None;
    }
  }
  // Without a pipe, a line such as "---" is left to the other block parsers.
  if (pipes == 0) return BlockState::None;

  auto& paragraph = static_cast<Syntax::ParagraphBlock&>(*current);
  paragraph.AppendLine(*processor.Document(), line, processor.Column(), processor.LineIndex(),
                       processor.CurrentLinePosition(), processor.TrackTrivia());
  paragraph.IsOpen = true;
  return BlockState::BreakDiscard;
}

}  // namespace Zarodor::Extensions::Tables
