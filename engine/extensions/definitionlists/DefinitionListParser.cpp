#include "engine/extensions/definitionlists/DefinitionListParser.h"

#include "engine/extensions/definitionlists/DefinitionItem.h"
#include "engine/extensions/definitionlists/DefinitionList.h"
#include "engine/extensions/definitionlists/DefinitionTerm.h"
#include "engine/parsers/BlockProcessor.h"
#include "engine/syntax/BlankLineBlock.h"
#include "engine/syntax/ParagraphBlock.h"
#include "engine/syntax/TypeTest.h"

namespace Zarodor::Extensions::DefinitionLists {

using Parsers::BlockProcessor;
using Parsers::BlockState;
using Syntax::Block;
using Syntax::NodeType;

namespace {

constexpr int DefinitionIndent = 4;

bool IsMarker(char c) { return c == ':' || c == '~'; }

bool IsExactly(const Block* block, NodeType type) {
  return block != nullptr && block->GetNodeType() == type;
}

/// Steps over the marker and the spacing after it. When marker and spacing reach
/// `DefinitionIndent` columns from `column` (where the line's indentation began), the cursor
/// is left exactly that far (the rest stays as indentation of the definition's first block)
/// and the answer is true; otherwise, and when nothing but white space follows the marker (a
/// stray ':' or '~' line is text), the cursor goes back to `column` and the answer is false.
bool SkipMarker(BlockProcessor& processor, int column) {
  processor.NextChar();
  processor.ParseIndent();
  const int contentColumn = column + DefinitionIndent;
  if (processor.Column() < contentColumn || processor.IsBlankLine()) {
    processor.GoToColumn(column);
    return false;
  }
  if (processor.Column() > contentColumn) processor.GoToColumn(contentColumn);
  return true;
}

/// Ends the list's span where its last entry ends.
void EndSpanAtLastItem(Block* list) {
  auto* container = Syntax::As<DefinitionList>(list);
  if (container == nullptr || container->LastChild() == nullptr) return;
  container->Span.End = container->LastChild()->Span.End;
}

/// Whether the block on top of the open-block stack is a leaf directly in `item`.
bool HoldsOpenLeaf(const BlockProcessor& processor, const DefinitionItem& item) {
  const Block* top = processor.CurrentBlock();
  return top != nullptr && top == item.LastChild() && top->IsLeafBlock();
}

}  // namespace

DefinitionListParser::DefinitionListParser() { OpeningCharacters = {U':', U'~'}; }

DefinitionList* DefinitionListParser::GetCurrentDefinitionList(Syntax::ParagraphBlock& paragraph,
                                                               Syntax::ContainerBlock& container) {
  // The paragraph is normally the container's last child: search from the back.
  const auto children = container.Children();
  int index = static_cast<int>(children.size()) - 1;
  while (index >= 0 && children[static_cast<std::size_t>(index)] != &paragraph) --index;
  if (index < 1) return nullptr;

  Block* previous = children[static_cast<std::size_t>(index - 1)];
  if (auto* list = Syntax::As<DefinitionList>(previous)) return list;
  if (!IsExactly(previous, NodeType::BlankLineBlock) || index < 2) return nullptr;
  auto* list = Syntax::As<DefinitionList>(children[static_cast<std::size_t>(index - 2)]);
  if (list != nullptr) container.RemoveAt(index - 1);
  return list;
}

DefinitionItem* DefinitionListParser::CreateItem(BlockProcessor& processor, int sourcePosition,
                                                 int column) {
  auto* item = processor.New<DefinitionItem>(this);
  item->SetLine(processor.LineIndex());
  item->SetColumn(column);
  item->Span = Syntax::SourceSpan(sourcePosition, processor.Line().End);
  return item;
}

void DefinitionListParser::MoveLinesToTerms(BlockProcessor& processor,
                                            Syntax::ParagraphBlock& paragraph,
                                            DefinitionItem& item) {
  for (const Helpers::StringLine& line : paragraph.Lines) {
    auto* term = processor.New<DefinitionTerm>(this);
    term->SetLine(line.Line);
    term->SetColumn(paragraph.Column());
    term->Span = paragraph.Span;
    term->IsOpen = false;
    term->AppendLine(*processor.Document(), line.Slice, line.Column, line.Line, line.Position,
                     processor.TrackTrivia());
    item.Add(term);
  }
  // The paragraph is gone for good: its line array goes back to the pool, as for every block
  // the processor drops.
  paragraph.Lines.Release();
}

BlockState DefinitionListParser::TryOpen(BlockProcessor& processor) {
  Block* last = processor.LastBlock();
  if (!IsExactly(last, NodeType::ParagraphBlock) || processor.IsCodeIndent()) {
    return BlockState::None;
  }
  auto& paragraph = static_cast<Syntax::ParagraphBlock&>(*last);
  Syntax::ContainerBlock* parent = paragraph.Parent();
  if (parent == nullptr) return BlockState::None;

  const int sourcePosition = processor.Start();
  const int column = processor.ColumnBeforeIndent();
  if (!SkipMarker(processor, column)) return BlockState::None;

  DefinitionList* list = GetCurrentDefinitionList(paragraph, *parent);
  processor.Discard(&paragraph);
  if (paragraph.Parent() != nullptr) paragraph.Parent()->Remove(&paragraph);

  if (list == nullptr) {
    list = processor.New<DefinitionList>(this);
    list->Span = Syntax::SourceSpan(paragraph.Span.Start, processor.Line().End);
    list->SetLine(paragraph.Line());
    list->SetColumn(paragraph.Column());
    // The list is never on the stack: it must not count as an open container, or a line after
    // its last item would not parse as at the level the list stands at.
    list->IsOpen = false;
    parent->Add(list);
  }

  DefinitionItem* item = CreateItem(processor, sourcePosition, column);
  MoveLinesToTerms(processor, paragraph, *item);
  list->Add(item);
  processor.Open(item);
  if (list->Span.End < processor.Line().End) list->Span.End = processor.Line().End;
  return BlockState::Continue;
}

BlockState DefinitionListParser::TryContinue(BlockProcessor& processor, Block& block) {
  auto& item = static_cast<DefinitionItem&>(block);
  // A line of white space only is blank however wide it is; it must not count as indented
  // content, or the line after it would stay in the definition.
  const bool blankLine = processor.IsBlankLine();
  Block* last = item.LastChild();
  const bool pendingBlank = IsExactly(last, NodeType::BlankLineBlock);
  if (processor.IsCodeIndent() && !blankLine) {
    // The definition goes on after the blank line: no blank is pending any more.
    if (pendingBlank) item.RemoveAt(item.Count() - 1);
    processor.GoToColumn(processor.ColumnBeforeIndent() + DefinitionIndent);
    return BlockState::Continue;
  }

  if (IsMarker(processor.CurrentChar())) {
    const int sourcePosition = processor.Start();
    const int column = processor.ColumnBeforeIndent();
    if (!SkipMarker(processor, column)) {
      if (pendingBlank) item.RemoveAt(item.Count() - 1);
      EndSpanAtLastItem(item.Parent());
      return BlockState::None;
    }
    Syntax::ContainerBlock* list = item.Parent();
    processor.Close(&item);
    DefinitionItem* next = CreateItem(processor, sourcePosition, processor.Column());
    list->Add(next);
    processor.Open(next);
    return BlockState::Continue;
  }

  if (blankLine) {
    // Noted also when an open fence takes the line: a line after it that is not indented still
    // ends the definition, and the fence with it.
    if (!pendingBlank) item.Add(processor.New<Syntax::BlankLineBlock>());
    // The blocks inside see the blank line, as inside a list item: a list stays one (and
    // loose), an indented code block keeps it.
    if (last == nullptr || last->IsBreakable) return BlockState::Continue;
    // An open fenced block takes the line with the white space beyond the definition's indent.
    if (processor.IsCodeIndent()) {
      processor.GoToColumn(processor.ColumnBeforeIndent() + DefinitionIndent);
    }
    return BlockState::Continue;
  }

  if (pendingBlank) {
    // A blank line followed by a line that is not indented ends the definition.
    item.RemoveAt(item.Count() - 1);
    EndSpanAtLastItem(item.Parent());
    // A leaf still open in it (an unclosed fence) must not take the line: the item refuses it
    // as a list item would, and the leaf closes with it. A container in it decides itself.
    return HoldsOpenLeaf(processor, item) ? BlockState::None : BlockState::Break;
  }
  if (IsExactly(last, NodeType::ParagraphBlock)) return BlockState::Continue;
  EndSpanAtLastItem(item.Parent());
  return BlockState::Break;
}

}  // namespace Zarodor::Extensions::DefinitionLists
