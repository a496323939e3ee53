#include "engine/parsers/FencedBlockParserBase.h"

#include <algorithm>
#include <utility>

#include "engine/helpers/HtmlHelper.h"
#include "engine/parsers/BlockProcessor.h"
#include "engine/renderers/html/HtmlAttributes.h"

namespace Zarodor::Parsers {

using Helpers::StringSlice;
using Syntax::Block;
using Syntax::IFencedBlock;
using Syntax::SourceSpan;

namespace {

// The text with escapes and references resolved, as a view that lives as long as the document
// (the line itself when there is nothing to resolve).
std::string_view UnescapeInDocument(BlockProcessor& processor, std::string_view text) {
  // The usual info word has neither escapes nor references: skip the general scan.
  const auto special = [](char c) { return c == '\\' || c == '&'; };
  if (!text.empty() && std::none_of(text.begin(), text.end(), special)) return text;
  std::string storage;
  const std::string_view result = Helpers::HtmlHelper::Unescape(text, storage);
  if (result.data() == text.data() && result.size() == text.size()) return result;
  return processor.Document->CopyString(result);
}

}  // namespace

void FencedBlockParserBase<void>::SetInfoPrefix(std::optional<std::string> value) {
  if (value == infoPrefix_) return;
  infoPrefix_ = std::move(value);
  if (!infoPrefix_) {
    infoPrefixCache_.reset();
    return;
  }
  infoPrefixCache_ = std::make_unique<Helpers::TransformedStringCache>(
      [prefix = *infoPrefix_](std::string_view info) {
        std::string result = prefix;
        result += info;
        return result;
      });
}

BlockState FencedBlockParserBase<void>::TryOpen(BlockProcessor& processor) {
  if (processor.Indent() > 3) return BlockState::None;

  StringSlice line = processor.Line;
  const char matchChar = line.CurrentChar();
  const int count = line.CountAndSkipChar(matchChar);
  if (count < MinimumMatchCount || count > MaximumMatchCount) return BlockState::None;
  if (!processor.TrackTrivia) line.TrimStart();

  auto [block, fenced] = CreateBlock(processor);
  block->SetColumn(processor.Column);
  fenced->FencedChar = matchChar;
  fenced->OpeningFencedCharCount = count;
  block->Span = SourceSpan(processor.Start(), line.Start);

  if (TryParseAttributes) TryParseAttributes(processor, line, *block);
  if (InfoParser && !InfoParser(processor, line, *fenced, matchChar)) {
    // The refused block gives back the pending lines it took.
    if (auto* trivia = block->TryGetBlockTrivia();
        trivia != nullptr && trivia->LinesBefore != nullptr) {
      processor.LinesBefore = std::move(trivia->LinesBefore);
    }
    return BlockState::None;
  }

  if (fenced->Info && !fenced->Info->empty()) {
    auto& attributes =
        Renderers::Html::HtmlAttributesExtensions::GetAttributes(*block, *processor.Document);
    if (infoPrefixCache_ != nullptr) {
      std::string storage;
      attributes.AddClass(infoPrefixCache_->Get(*fenced->Info, storage));
    } else {
      attributes.AddClass(*fenced->Info);
    }
  }

  processor.NewBlocks.push_back(block);
  return BlockState::ContinueDiscard;
}

bool FencedBlockParserBase<void>::DefaultInfoParser(BlockProcessor& processor, StringSlice& line,
                                                    IFencedBlock& fenced, char openingCharacter) {
  StringSlice text = line;
  const bool trackTrivia = processor.TrackTrivia;
  if (trackTrivia) {
    // With trivia the fence line is not trimmed before it reaches here.
    const int start = text.Start;
    text.TrimStart();
    fenced.GetOrSetFenceTrivia().TriviaAfterFencedChar =
        StringSlice(text.Text, start, text.Start - 1);
  }

  const std::string_view rest = text.AsSpan();
  std::size_t separator;
  if (openingCharacter == '`') {
    // The info of a backtick fence may not hold a backtick.
    separator = rest.find_first_of(" \t`");
    if (separator != std::string_view::npos &&
        rest.find('`', separator) != std::string_view::npos) {
      return false;
    }
  } else {
    separator = rest.find_first_of(" \t");
  }

  const int separatorIndex =
      separator == std::string_view::npos ? text.End + 1 : text.Start + static_cast<int>(separator);
  StringSlice info(text.Text, text.Start, separatorIndex - 1);
  info.Trim();
  fenced.Info = UnescapeInDocument(processor, info.AsSpan());

  if (separator == std::string_view::npos) {
    fenced.Arguments = std::string_view("");
    if (trackTrivia) {
      auto& trivia = fenced.GetOrSetFenceTrivia();
      trivia.UnescapedInfo = info;
      trivia.TriviaAfterInfo = StringSlice(text.Text, info.End + 1, text.End);
    }
    return true;
  }

  StringSlice arguments(text.Text, separatorIndex, text.End);
  arguments.Trim();
  fenced.Arguments = UnescapeInDocument(processor, arguments.AsSpan());
  if (trackTrivia) {
    auto& trivia = fenced.GetOrSetFenceTrivia();
    trivia.UnescapedInfo = info;
    trivia.TriviaAfterInfo = StringSlice(text.Text, info.End + 1, arguments.Start - 1);
    trivia.UnescapedArguments = arguments;
    trivia.TriviaAfterArguments = StringSlice(text.Text, arguments.End + 1, text.End);
  }
  return true;
}

BlockState FencedBlockParserBase<void>::TryContinue(BlockProcessor& processor, Block& block) {
  IFencedBlock& fenced = GetFencedBlock(block);
  // Most lines inside a fence do not even start with the fence character.
  if (processor.CurrentChar() == fenced.FencedChar && TryCloseFence(processor, block, fenced)) {
    return BlockState::BreakDiscard;
  }

  // Content keeps its indentation; the block type decides how much of it to remove. This is
  // GoToColumn(ColumnBeforeIndent) without its scan: the cursor goes back to where the indent
  // began.
  processor.Line.Start = processor.StartBeforeIndent;
  processor.Column = processor.ColumnBeforeIndent;
  return BlockState::Continue;
}

bool FencedBlockParserBase<void>::TryCloseFence(BlockProcessor& processor, Block& block,
                                                IFencedBlock& fenced) {
  StringSlice line = processor.Line;
  const int runStart = line.Start;
  const int count = line.CountAndSkipChar(fenced.FencedChar);
  if (count < fenced.OpeningFencedCharCount || processor.Indent() >= 4 ||
      !line.IsEmptyOrWhitespace()) {
    return false;
  }
  block.Span.End = line.Start - 1;
  fenced.ClosingFencedCharCount = count;
  if (processor.TrackTrivia) {
    block.NewLine = processor.Line.NewLine;
    fenced.GetOrSetFenceTrivia().TriviaBeforeClosingFence = processor.UseTrivia(runStart - 1);
    block.SetTriviaAfter(StringSlice(line.Text, line.Start, line.End));
  }
  return true;
}

}  // namespace Zarodor::Parsers
