#include "engine/parsers/ListBlockParser.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/helpers/CharHelper.h"
#include "engine/helpers/ThrowHelper.h"
#include "engine/parsers/BlockProcessor.h"
#include "engine/parsers/NumberedListItemParser.h"
#include "engine/parsers/ThematicBreakParser.h"
#include "engine/parsers/UnorderedListItemParser.h"
#include "engine/syntax/BlankLineBlock.h"
#include "engine/syntax/ListBlock.h"
#include "engine/syntax/ListItemBlock.h"
#include "engine/syntax/TypeName.h"

namespace Zarodor::Parsers {

using Helpers::CharHelper;
using Helpers::StringSlice;
using Syntax::Block;
using Syntax::ListBlock;
using Syntax::ListItemBlock;
using Syntax::NodeType;

namespace {

// Node kinds are fixed at construction; a subclass reports the core class it is made from.
bool IsList(const Block* block) noexcept {
  return block != nullptr && block->GetNodeType() == NodeType::ListBlock;
}
bool IsListItem(const Block* block) noexcept {
  return block != nullptr && block->GetNodeType() == NodeType::ListItemBlock;
}
bool IsBlankLineMarker(const Block* block) noexcept {
  return block != nullptr && block->GetNodeType() == NodeType::BlankLineBlock;
}

// The code point at the cursor ('\0' at the end).
char32_t CurrentCodePoint(const BlockProcessor& processor) {
  const char c = processor.CurrentChar();
  if (static_cast<unsigned char>(c) < 0x80) return static_cast<char32_t>(c);
  return CharHelper::DecodeUtf8(processor.Line().Text, static_cast<std::size_t>(processor.Start()))
      .CodePoint;
}

// Whether the shared thematic-break parser opens a break at the cursor; the break it made is
// left on NewBlocks. The break characters are ASCII, so the byte at the cursor decides.
bool OpensThematicBreak(BlockProcessor& processor, BlockState& state) {
  if (!ThematicBreakParser::IsBreakCharacter(static_cast<unsigned char>(processor.CurrentChar()))) {
    return false;
  }
  // Looked up once: the shared parser lives as long as the program.
  static ThematicBreakParser& parser = ThematicBreakParser::Default();
  state = parser.TryOpen(processor);
  return state == BlockState::Break || state == BlockState::BreakDiscard;
}

int ParseOrder(const std::optional<std::string_view>& orderedStart) noexcept {
  if (!orderedStart) return 0;
  int value = 0;
  const std::string_view text = *orderedStart;
  // Most items are numbered with one digit.
  if (text.size() == 1 && CharHelper::IsAsciiDigit(text[0])) return text[0] - '0';
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() ? value : 0;
}

// Whether a blank line inside an item separates its content: not when it goes into a fenced
// block that every container around the fence lets it reach (a quote ends at the blank line).
bool BlankLineEndsContent(const BlockProcessor& processor) noexcept {
  const Block* current = processor.CurrentBlock();
  if (current == nullptr || current->IsBreakable) return true;
  const auto& stack = processor.OpenedBlocks();
  for (auto i = static_cast<std::size_t>(processor.CurrentStackIndex()) + 1; i < stack.size();
       ++i) {
    if (stack[i].Block->GetNodeType() == NodeType::QuoteBlock) return true;
  }
  return false;
}

// The marker of the blank line being read, with the leaf that was open when it came.
Syntax::BlankLineBlock* NewBlankLineMarker(BlockProcessor& processor) {
  auto* marker = processor.New<Syntax::BlankLineBlock>();
  if (Block* current = processor.CurrentBlock(); current != nullptr && current->IsLeafBlock()) {
    marker->OpenLeaf = static_cast<Syntax::LeafBlock*>(current);
    marker->OpenLeafLines = marker->OpenLeaf->Lines.Count();
  }
  return marker;
}

// Whether the blank line of the marker at `index` among an item's `count` children sets two
// blocks of the list apart: it ends an item that another follows, or lies between two blocks of
// its item (also when the one after it left the tree), and not inside a block.
bool SeparatesBlocks(const Syntax::BlankLineBlock& marker, int index, int count, bool lastItem) {
  if (marker.IsInsideLeaf()) return false;
  if (index == count - 1) return !lastItem || (index != 0 && marker.FollowedByRemovedBlock);
  return index != 0;
}

}  // namespace

ListBlockParser::ListBlockParser() {
  ItemParsers.Add(std::make_unique<UnorderedListItemParser>());
  ItemParsers.Add(std::make_unique<NumberedListItemParser>());
}

void ListBlockParser::Initialize() {
  std::vector<std::pair<char32_t, ListItemParser*>> pairs;
  // Sized once: item parsers open at dozens of characters, which would grow it step by step.
  std::size_t characterCount = 0;
  for (const auto& itemParser : ItemParsers) characterCount += itemParser->OpeningCharacters.size();
  pairs.reserve(characterCount);
  std::array<bool, 128> seenAscii{};
  for (const auto& itemParser : ItemParsers) {
    if (itemParser->OpeningCharacters.empty()) {
      Helpers::ThrowHelper::InvalidOperationException(
          "The list item parser of type [" + Syntax::GetTypeName(*itemParser) +
          "] cannot have OpeningCharacters to null. It must define a list of valid opening "
          "characters");
    }
    for (char32_t c : itemParser->OpeningCharacters) {
      // Item parsers open at dozens of characters (letters, digits): ASCII ones are checked
      // against a table rather than against every pair.
      const bool seen = c < 128 ? std::exchange(seenAscii[c], true)
                                : std::any_of(pairs.begin(), pairs.end(),
                                              [c](const auto& pair) { return pair.first == c; });
      if (seen) {
        std::string message = "A list item parser with the same opening character `";
        CharHelper::AppendUtf8(message, c);
        message += "` is already registered";
        Helpers::ThrowHelper::InvalidOperationException(message);
      }
      pairs.emplace_back(c, itemParser.get());
    }
  }
  ItemParsersByChar.emplace(pairs);
}

BlockState ListBlockParser::TryOpen(BlockProcessor& processor) {
  // Asked on every line no other parser took: most start with a character that neither a break
  // nor a marker begins with. Neither opens at a code indent.
  if (processor.IsCodeIndent()) return BlockState::None;
  const char c = processor.CurrentChar();
  if (static_cast<unsigned char>(c) < 0x80 && !ThematicBreakParser::IsBreakCharacter(c) &&
      (!ItemParsersByChar || (*ItemParsersByChar)[static_cast<char32_t>(c)] == nullptr)) {
    return BlockState::None;
  }
  return OpenBreakOrItem(processor);
}

// Not inlined: the usual refusal then needs no saved registers.
[[gnu::noinline]] BlockState ListBlockParser::OpenBreakOrItem(BlockProcessor& processor) {
  // A line like "* * *" is a thematic break, not an item.
  BlockState state = BlockState::None;
  if (OpensThematicBreak(processor, state)) return state;
  return TryParseListItem(processor, nullptr);
}

BlockState ListBlockParser::TryContinue(BlockProcessor& processor, Block& block) {
  if (IsList(&block)) {
    const auto above = static_cast<std::size_t>(processor.CurrentStackIndex()) + 1;
    if (above < processor.OpenedBlocks().size() &&
        IsListItem(processor.OpenedBlocks()[above].Block)) {
      return BlockState::Skip;  // the item decides
    }
    // A list whose last item ended empty at a blank line waits over further blank lines for
    // its next item, which that first blank line sets apart from it however many follow.
    if (processor.IsBlankLine()) return BlockState::Continue;
  }
  return ContinueItem(processor, block);
}

// Not inlined: the list that leaves the line to its item then needs no saved registers.
[[gnu::noinline]] BlockState ListBlockParser::ContinueItem(BlockProcessor& processor,
                                                           Block& block) {
  // A line indented to the item's content belongs to it, whatever it holds.
  if (IsListItem(&block)) {
    const BlockState state = TryContinueListItem(processor, static_cast<ListItemBlock&>(block));
    if (state != BlockState::None) return state;
  }

  // Otherwise a thematic break ends the list ("* * *" is no item).
  BlockState state = BlockState::None;
  if (OpensThematicBreak(processor, state)) {
    Block* thematicBreak = processor.NewBlocks().back();
    BlockProcessorInternals::PopNewBlock(processor);
    if (processor.TrackTrivia()) {
      if (auto* trivia = thematicBreak->TryGetBlockTrivia()) {
        BlockProcessorInternals::LinesBefore(processor) = std::move(trivia->LinesBefore);
      }
    }
    return BlockState::None;
  }
  return TryParseListItem(processor, &block);
}

// Inlined into its one caller, which runs for every line of an item.
[[gnu::always_inline]] inline BlockState ListBlockParser::TryContinueListItem(
    BlockProcessor& processor, ListItemBlock& item) {
  auto& list = static_cast<ListBlock&>(*item.Parent());

  if (processor.IsBlankLine()) {
    // An item that began with a blank line and got no content ends at the next one.
    if (item.Count() == 0) {
      // The blank line sets it apart from a next item that follows at once.
      ++list.CountAllBlankLines;
      if (!processor.TrackTrivia()) item.Add(processor.New<Syntax::BlankLineBlock>());
      processor.Close(&item);
      list.IsOpen = true;
      return BlockState::Continue;
    }
    if (BlankLineEndsContent(processor)) {
      const auto above = static_cast<std::size_t>(processor.CurrentStackIndex()) + 1;
      const bool nestedListAbove =
          above < processor.OpenedBlocks().size() && IsList(processor.OpenedBlocks()[above].Block);
      // A nested list counts the blank line in its own item.
      if (!nestedListAbove) {
        ++list.CountAllBlankLines;
        if (!processor.TrackTrivia()) item.Add(NewBlankLineMarker(processor));
      }
    }
    item.Span.End = processor.Line().End;
    return BlockState::Continue;
  }

  const int columnWidth = std::abs(item.ColumnWidth);
  const int indent = processor.Indent();
  if (indent < columnWidth) return BlockState::None;

  // Indentation beyond the content column stays for the content.
  if (indent > columnWidth) processor.GoToColumn(processor.ColumnBeforeIndent() + columnWidth);
  item.Span.End = processor.Line().End;
  item.NewLine = processor.Line().NewLine;
  return BlockState::Continue;
}

// What an item's first line says about it, read before anything is built. Each step sets the
// fields it reads later, so none is initialised here.
struct ListBlockParser::ItemStart {
  bool IsOrdered;
  // The marker's column, and the column where its indent began.
  int Column;
  int ColumnBeforeIndent;
  int SourcePosition;
  // The content column, negative for an item that starts blank.
  int ColumnWidth;
  bool ContentFollows;
};

// The list an item on this line would join: the block itself, or the list of the item it
// continues.
namespace {

ListBlock* ListToJoin(Block* block, ListItemBlock* previousItem) {
  if (IsList(block)) return static_cast<ListBlock*>(block);
  if (previousItem != nullptr && IsList(previousItem->Parent())) {
    return static_cast<ListBlock*>(previousItem->Parent());
  }
  return nullptr;
}

}  // namespace

// The steps of an item's first line, each inlined into TryParseListItem.

[[gnu::always_inline]] inline ListItemParser* ListBlockParser::ItemParserAtCursor(
    BlockProcessor& processor) const {
  if (!ItemParsersByChar) return nullptr;
  return (*ItemParsersByChar)[CurrentCodePoint(processor)];
}

[[gnu::always_inline]] inline bool ListBlockParser::ReadMarker(BlockProcessor& processor,
                                                               ListItemParser& itemParser,
                                                               const ListBlock* list,
                                                               ListInfo& info, ItemStart& start) {
  start.ColumnBeforeIndent = processor.ColumnBeforeIndent();
  start.Column = processor.Column();
  start.SourcePosition = processor.Start();
  return itemParser.TryParse(processor, list != nullptr ? list->BulletType : '\0', info);
}

[[gnu::always_inline]] inline bool ListBlockParser::MeasureContentColumn(BlockProcessor& processor,
                                                                         ItemStart& start) {
  const char c = processor.CurrentChar();
  if (processor.IsBlankLine()) {
    start.ColumnWidth = -(processor.Column() - start.ColumnBeforeIndent + 1);
    start.ContentFollows = false;
    return true;
  }
  if (c != ' ' && c != '\t') return false;
  processor.RestartIndent();
  const int columnAfterMarker = processor.Column();
  processor.ParseIndent();
  start.ContentFollows = !processor.IsBlankLine();
  // More than 4 columns: the content starts one column after the marker and the rest is
  // indentation of the content.
  if (processor.Column() - columnAfterMarker > 4) processor.GoToColumn(columnAfterMarker + 1);
  // Only white space after the marker: a blank start, content one column after the marker.
  start.ColumnWidth = start.ContentFollows ? processor.Column() - start.ColumnBeforeIndent
                                           : -(columnAfterMarker - start.ColumnBeforeIndent + 1);
  return true;
}

[[gnu::always_inline]] inline bool ListBlockParser::MayInterrupt(BlockProcessor& processor,
                                                                 const Block* block,
                                                                 const ListInfo& info,
                                                                 const ItemStart& start) {
  // An empty item never interrupts a paragraph, and an ordered one only when it starts at 1. A
  // paragraph that would take the line only lazily is not interrupted: the item ends it.
  if (block != nullptr || !processor.IsParagraphContinued(processor.CurrentBlock())) return true;
  return start.ContentFollows &&
         (info.BulletType != '1' || (info.OrderedStart && *info.OrderedStart == "1"));
}

[[gnu::always_inline]] inline void ListBlockParser::PushItem(BlockProcessor& processor,
                                                             const ListInfo& info,
                                                             const ItemStart& start,
                                                             const StringSlice& triviaBefore) {
  auto* newItem = processor.New<ListItemBlock>(this);
  newItem->SetColumn(start.Column);
  newItem->ColumnWidth = start.ColumnWidth;
  newItem->Order = ParseOrder(info.OrderedStart);
  newItem->Span = Syntax::SourceSpan(start.SourcePosition, processor.Line().End);
  if (processor.TrackTrivia()) {
    auto& trivia = newItem->GetOrSetBlockTrivia();
    trivia.TriviaBefore = triviaBefore;
    trivia.LinesBefore = std::move(BlockProcessorInternals::LinesBefore(processor));
    newItem->NewLine = processor.Line().NewLine;
    newItem->GetOrSetDerivedTrivia<ListItemBlock::TriviaProperties>().SourceBullet =
        info.SourceBullet;
  }
  processor.PushNewBlock(newItem);
}

[[gnu::always_inline]] inline void ListBlockParser::JoinOrOpenList(BlockProcessor& processor,
                                                                   ListBlock* list,
                                                                   ListItemBlock* previousItem,
                                                                   const ListInfo& info,
                                                                   const ItemStart& start) {
  if (list != nullptr) {
    if (previousItem != nullptr) processor.Close(previousItem);
    if (list->IsOrdered == start.IsOrdered && list->OrderedDelimiter == info.OrderedDelimiter &&
        list->BulletType == info.BulletType) {
      return;  // the item joins the list
    }
    processor.Close(list);
  }

  // Pushed after the item, so it is attached first and the item goes into it.
  auto* newList = processor.New<ListBlock>(this);
  newList->SetColumn(start.Column);
  newList->Span = Syntax::SourceSpan(start.SourcePosition, processor.Line().End);
  newList->IsOrdered = start.IsOrdered;
  newList->BulletType = info.BulletType;
  newList->OrderedDelimiter = info.OrderedDelimiter;
  newList->DefaultOrderedStart = info.DefaultOrderedStart;
  newList->OrderedStart = info.OrderedStart;
  if (processor.TrackTrivia()) {
    newList->GetOrSetBlockTrivia().LinesBefore =
        std::move(BlockProcessorInternals::LinesBefore(processor));
  }
  processor.PushNewBlock(newList);
}

BlockState ListBlockParser::TryParseListItem(BlockProcessor& processor, Block* block) {
  ListItemBlock* previousItem = IsListItem(block) ? static_cast<ListItemBlock*>(block) : nullptr;
  ListBlock* list = ListToJoin(block, previousItem);
  if (processor.IsCodeIndent()) return BlockState::None;

  ListItemParser* itemParser = ItemParserAtCursor(processor);
  if (itemParser == nullptr) return BlockState::None;

  const BlockProcessor::Cursor before = processor.SaveCursor();
  ListInfo info;
  ItemStart start;
  if (!ReadMarker(processor, *itemParser, list, info, start)) {
    processor.RestoreCursor(before);
    return BlockState::None;
  }
  // Without trivia only the new start of the trivia matters.
  const StringSlice triviaBefore =
      processor.TrackTrivia() ? processor.UseTrivia(start.SourcePosition - 1) : StringSlice();
  BlockProcessorInternals::SetTriviaStart(processor, processor.Start());
  start.IsOrdered = itemParser->IsOrdered();
  if (!MeasureContentColumn(processor, start) || !MayInterrupt(processor, block, info, start)) {
    processor.RestoreCursor(before);
    return BlockState::None;
  }

  PushItem(processor, info, start, triviaBefore);
  JoinOrOpenList(processor, list, previousItem, info, start);
  return BlockState::Continue;
}

bool ListBlockParser::Close(BlockProcessor& processor, Block& block) {
  if (!IsList(&block)) return true;
  auto& list = static_cast<ListBlock&>(block);
  if (list.CountAllBlankLines <= 0 || processor.TrackTrivia()) return true;

  // A blank line at the end of a nested list belongs to the enclosing item as well, and lies
  // inside the same leaf there (a code block that went on after it separates nothing).
  if (IsListItem(list.Parent())) {
    Block* last = list.LastChild();
    Block* lastMarker = last != nullptr && last->IsContainerBlock()
                            ? static_cast<Syntax::ContainerBlock*>(last)->LastChild()
                            : nullptr;
    if (IsBlankLineMarker(lastMarker)) {
      const auto& innerMarker = static_cast<const Syntax::BlankLineBlock&>(*lastMarker);
      auto* parentItem = static_cast<ListItemBlock*>(list.Parent());
      if (IsList(parentItem->Parent())) {
        ++static_cast<ListBlock*>(parentItem->Parent())->CountAllBlankLines;
      }
      auto* marker = processor.New<Syntax::BlankLineBlock>();
      marker->OpenLeaf = innerMarker.OpenLeaf;
      marker->OpenLeafLines = innerMarker.OpenLeafLines;
      parentItem->Add(marker);
    }
  }

  // A blank line between two items, or between two blocks of an item, makes the list loose.
  // The children are read through their views (the indexes are in range): the checked index
  // operator is a call.
  for (int i = list.Count() - 1; i >= 0; --i) {
    Block* child = list.Children()[static_cast<std::size_t>(i)];
    if (!child->IsContainerBlock()) continue;
    auto* item = static_cast<Syntax::ContainerBlock*>(child);
    for (int j = item->Count() - 1; j >= 0; --j) {
      Block* marker = item->Children()[static_cast<std::size_t>(j)];
      if (!IsBlankLineMarker(marker)) continue;
      if (SeparatesBlocks(static_cast<const Syntax::BlankLineBlock&>(*marker), j, item->Count(),
                          /*lastItem=*/i == list.Count() - 1)) {
        list.IsLoose = true;
      }
      item->RemoveAt(j);
      if (--list.CountAllBlankLines == 0) return true;
    }
  }
  return true;
}

}  // namespace Zarodor::Parsers
