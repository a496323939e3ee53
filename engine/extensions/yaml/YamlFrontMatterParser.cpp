#include "engine/extensions/yaml/YamlFrontMatterParser.h"

#include <cstddef>
#include <string_view>

#include "engine/extensions/yaml/YamlFrontMatterBlock.h"
#include "engine/helpers/CharHelper.h"
#include "engine/helpers/StringSlice.h"
#include "engine/parsers/BlockProcessor.h"

namespace Zarodor::Extensions::Yaml {

using Helpers::CharHelper;
using Helpers::StringSlice;
using Parsers::BlockProcessor;
using Parsers::BlockState;

namespace {

/// Whether the run of three fence characters that ends before `after` ends its line: the text
/// ends there, or white space follows and nothing but white space up to the line's end.
bool EndsLine(const StringSlice& line, int after) {
  const auto text = line.Text.substr(0, static_cast<std::size_t>(line.End) + 1);
  for (std::size_t i = static_cast<std::size_t>(after); i < text.size();) {
    const int length = CharHelper::WhitespaceLengthAt(text, i);
    if (length == 0) return false;
    i += static_cast<std::size_t>(length);
  }
  return true;
}

/// Whether a closing line ("---" or "...", then only spaces) begins at `start`.
bool IsClosingLineAt(std::string_view text, std::size_t start) {
  const std::string_view fence = text.substr(start, 3);
  if (fence != "---" && fence != "...") return false;
  const std::size_t after = start + 3;
  if (after >= text.size()) return true;
  return StringSlice(text, static_cast<int>(after), static_cast<int>(text.size()) - 1)
      .SkipSpacesToEndOfLineOrEndOfDocument();
}

/// Whether some line after the one that holds `from` is a closing line. The line ending right
/// at `from` counts, so an opening line followed directly by its closing line is found with LF
/// endings as with CR LF.
bool HasClosingLine(std::string_view text, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\n' && c != '\r') continue;
    // A CR LF pair is one line ending, taken at its LF.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (IsClosingLineAt(text, i + 1)) return true;
  }
  return false;
}

}  // namespace

YamlFrontMatterParser::YamlFrontMatterParser() { OpeningCharacters = {U'-'}; }

YamlFrontMatterBlock* YamlFrontMatterParser::CreateFrontMatterBlock(BlockProcessor& processor) {
  return processor.New<YamlFrontMatterBlock>(this);
}

BlockState YamlFrontMatterParser::TryOpen(BlockProcessor& processor) {
  if (processor.IsCodeIndent()) return BlockState::None;
  // Front matter only at the very start of the text, outside any container: the cursor is still
  // at the text's first character.
  if (processor.CurrentLinePosition() != 0 || processor.Start() != 0 ||
      processor.GetCurrentContainerOpened() != processor.Document()) {
    return BlockState::None;
  }

  StringSlice line = processor.Line();
  int dashes = 0;
  while (dashes < 4 && line.CurrentChar() == '-') {
    ++dashes;
    line.NextChar();
  }
  if (dashes != 3) return BlockState::None;
  const int afterDashes = line.Start;
  if (!EndsLine(processor.Line(), afterDashes)) return BlockState::None;

  const std::string_view text = processor.Line().Text;
  if (static_cast<std::size_t>(afterDashes) >= text.size()) return BlockState::None;
  if (!HasClosingLine(text, static_cast<std::size_t>(afterDashes))) return BlockState::None;

  YamlFrontMatterBlock* block = CreateFrontMatterBlock(processor);
  block->SetColumn(processor.Column());
  block->Span = Syntax::SourceSpan(0, afterDashes);
  processor.PushNewBlock(block);
  return BlockState::ContinueDiscard;
}

BlockState YamlFrontMatterParser::TryContinue(BlockProcessor& processor, Syntax::Block& block) {
  const char c = processor.CurrentChar();
  if (processor.Column() == 0 && (c == '-' || c == '.')) {
    StringSlice line = processor.Line();
    const int count = line.CountAndSkipChar(c);
    if (count == 3 && !processor.IsCodeIndent() && EndsLine(processor.Line(), line.Start)) {
      block.UpdateSpanEnd(line.Start - 1);
      return BlockState::BreakDiscard;
    }
  }
  // The whole line, with its indentation, is content.
  processor.GoToColumn(processor.ColumnBeforeIndent());
  return BlockState::Continue;
}

}  // namespace Zarodor::Extensions::Yaml
