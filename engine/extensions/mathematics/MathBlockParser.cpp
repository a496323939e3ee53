#include "engine/extensions/mathematics/MathBlockParser.h"

#include "engine/parsers/BlockProcessor.h"
#include "engine/renderers/html/HtmlAttributes.h"

namespace Zarodor::Extensions::Mathematics {

MathBlockParser::MathBlockParser() {
  OpeningCharacters = {U'$'};
  MinimumMatchCount = 2;
  MaximumMatchCount = 2;
  InfoParser = &MathBlockParser::NoInfoParser;
}

MathBlock* MathBlockParser::CreateFencedBlock(Parsers::BlockProcessor& processor) {
  auto* block = processor.New<MathBlock>(this);
  if (!DefaultClass.empty()) {
    Renderers::Html::HtmlAttributesExtensions::AddClass(*block, *processor.Document, {},
                                                        DefaultClass);
  }
  return block;
}

bool MathBlockParser::NoInfoParser(Parsers::BlockProcessor&, Helpers::StringSlice& line,
                                   Syntax::IFencedBlock&, char) {
  for (const char c : line.AsSpan()) {
    if (c != ' ' && c != '\t') return false;
  }
  return true;
}

}  // namespace Zarodor::Extensions::Mathematics
