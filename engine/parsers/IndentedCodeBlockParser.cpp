#include "engine/parsers/IndentedCodeBlockParser.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/parsers/BlockProcessor.h"
#include "engine/syntax/CodeBlock.h"

namespace Zarodor::Parsers {

using Helpers::StringSlice;
using Syntax::CodeBlock;

namespace {

// Whether the line holds nothing but spaces and tabs (what indentation beyond the block's four
// columns leaves of a blank line).
bool IsBlank(const StringSlice& slice) noexcept {
  for (int i = slice.Start < 0 ? 0 : slice.Start; i <= slice.LastReadable(); ++i) {
    const char c = slice.Text[static_cast<std::size_t>(i)];
    if (c != ' ' && c != '\t') return false;
  }
  return true;
}

// Removes the blank lines at the end of the block, in their order, into `removed` (when given).
void RemoveTrailingEmptyLines(CodeBlock& block,
                              std::unique_ptr<std::vector<StringSlice>>* removed) {
  auto& lines = block.Lines;
  int count = lines.Count();
  int keep = count;
  while (keep > 0 && IsBlank(lines[keep - 1].Slice)) --keep;
  if (keep == count) return;
  if (removed != nullptr) {
    if (*removed == nullptr) *removed = std::make_unique<std::vector<StringSlice>>();
    for (int i = keep; i < count; ++i) (*removed)->push_back(lines[i].Slice);
  }
  while (count > keep) lines.RemoveAt(--count);
}

}  // namespace

bool IndentedCodeBlockParser::CanInterrupt(BlockProcessor& /*processor*/, Syntax::Block& block) {
  return !block.IsParagraphBlock();
}

BlockState IndentedCodeBlockParser::ContinueCode(BlockProcessor& processor, CodeBlock* block) {
  if (processor.Indent() < 4 || processor.IsBlankLine()) {
    if (block == nullptr) return BlockState::None;
    if (!processor.IsBlankLine()) {
      RemoveTrailingEmptyLines(*block, processor.TrackTrivia()
                                           ? &BlockProcessorInternals::LinesBefore(processor)
                                           : nullptr);
      return BlockState::None;
    }
  }

  // Only four columns of indentation belong to the block (a tab is split).
  if (processor.Indent() > 4) processor.GoToColumn(processor.ColumnBeforeIndent() + 4);
  if (block == nullptr) return BlockState::Continue;

  block->Span.End = processor.Line().End;
  CodeBlock::CodeBlockLine codeLine;
  if (processor.TrackTrivia()) {
    codeLine.TriviaBefore = processor.UseTrivia(processor.Start() - 1);
    block->NewLine = processor.Line().NewLine;
  }
  block->CodeBlockLines.push_back(codeLine);
  return BlockState::Continue;
}

BlockState IndentedCodeBlockParser::TryContinue(BlockProcessor& processor, Syntax::Block& block) {
  return ContinueCode(processor, &static_cast<CodeBlock&>(block));
}

BlockState IndentedCodeBlockParser::TryOpen(BlockProcessor& processor) {
  // Asked on nearly every line, which is mostly not indented enough (what `ContinueCode` refuses
  // first): refused without a call, and so without a stack frame.
  if (processor.Indent() < 4 || processor.IsBlankLine()) return BlockState::None;
  return OpenCode(processor);
}

// Not inlined: the usual refusal then needs no saved registers.
[[gnu::noinline]] BlockState IndentedCodeBlockParser::OpenCode(BlockProcessor& processor) {
  const BlockState state = ContinueCode(processor, nullptr);
  if (state != BlockState::Continue) return state;

  const int column = processor.Column();
  const int position = processor.Start();
  processor.UnwindAllIndents();

  auto* block = processor.New<CodeBlock>(this);
  block->SetColumn(processor.Column());
  block->Span = Syntax::SourceSpan(processor.Start(), processor.Line().End);
  CodeBlock::CodeBlockLine codeLine;
  if (processor.TrackTrivia()) {
    block->GetOrSetBlockTrivia().LinesBefore =
        std::move(BlockProcessorInternals::LinesBefore(processor));
    block->NewLine = processor.Line().NewLine;
    codeLine.TriviaBefore = processor.UseTrivia(position - 1);
  }
  block->CodeBlockLines.push_back(codeLine);
  processor.PushNewBlock(block);

  // The line is appended from four columns after the start of its indentation.
  processor.GoToColumn(column);
  return BlockState::Continue;
}

bool IndentedCodeBlockParser::Close(BlockProcessor& processor, Syntax::Block& block) {
  auto& code = static_cast<CodeBlock&>(block);
  if (processor.TrackTrivia()) {
    RemoveTrailingEmptyLines(code, &code.GetOrSetBlockTrivia().LinesAfter);
  } else {
    RemoveTrailingEmptyLines(code, nullptr);
  }
  return true;
}

}  // namespace Zarodor::Parsers
