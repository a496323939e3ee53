#include "engine/extensions/tables/PipeTableParser.h"

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/extensions/tables/PipeTableDelimiterInline.h"
#include "engine/extensions/tables/Table.h"
#include "engine/extensions/tables/TableCell.h"
#include "engine/extensions/tables/TableHelper.h"
#include "engine/extensions/tables/TableRow.h"
#include "engine/helpers/ThrowHelper.h"
#include "engine/parsers/InlineProcessor.h"
#include "engine/parsers/inlines/InlineParserHelpers.h"
#include "engine/parsers/inlines/LineBreakInlineParser.h"
#include "engine/parsers/inlines/UnresolvedDelimiters.h"
#include "engine/renderers/html/HtmlAttributes.h"
#include "engine/syntax/ParagraphBlock.h"
#include "engine/syntax/TypeTest.h"
#include "engine/syntax/inlines/CodeInline.h"
#include "engine/syntax/inlines/ContainerInline.h"
#include "engine/syntax/inlines/LineBreakInline.h"
#include "engine/syntax/inlines/LiteralInline.h"

namespace Zarodor::Extensions::Tables {

using Parsers::InlineProcessor;
using Renderers::Html::HtmlAttributesExtensions;
using Syntax::NodeType;
using Syntax::Inlines::ContainerInline;
using Syntax::Inlines::Inline;
using Syntax::Inlines::LineBreakInline;
using Syntax::Inlines::LiteralInline;

namespace {

// How many entries of a paragraph may have their pipes made with recycled memory.
constexpr std::size_t kRecycledEntries = 256;

bool IsLineBreak(const Inline* node) {
  return node != nullptr && node->GetNodeType() == NodeType::LineBreakInline;
}

PipeTableDelimiterInline* AsPipe(Inline* node) {
  if (node == nullptr || node->GetNodeType() != NodeType::DelimiterInline) return nullptr;
  return Syntax::As<PipeTableDelimiterInline>(node);
}

// The root of a paragraph's inline tree: a plain container inline without parent.
bool IsRoot(const Inline* node) {
  return node->GetNodeType() == NodeType::ContainerInline && node->Parent() == nullptr;
}

LiteralInline* AsLiteral(Inline* node) {
  if (node == nullptr || node->GetNodeType() != NodeType::LiteralInline) return nullptr;
  return static_cast<LiteralInline*>(node);
}

// Exactly a literal: a family's node built on one may give its text a meaning.
LiteralInline* AsPlainLiteral(Inline* node) {
  return node != nullptr && Syntax::IsExactly<LiteralInline>(*node)
             ? static_cast<LiteralInline*>(node)
             : nullptr;
}

bool IsNullOrSpace(Inline* node) {
  if (node == nullptr) return true;
  LiteralInline* literal = AsLiteral(node);
  return literal != nullptr && TableHelper::IsEmptyOrWhitespace(literal->Content);
}

// A '|' that starts its line. One that directly follows another '|' (as its first child) does
// not: between the two lies an empty cell. Nor does one that is the first child of an
// unresolved run ("**x**|"): what stands before the run stands before it.
bool OpensLine(PipeTableDelimiterInline& pipe) {
  Inline* node = &pipe;
  while (node->PreviousSibling() == nullptr) {
    Inline* parent = node->Parent();
    if (parent == nullptr || IsRoot(parent)) return true;
    if (AsPipe(parent) != nullptr) return false;
    node = parent;
  }
  return IsLineBreak(node->PreviousSibling());
}

// Writes "\|" inside the code spans of a cell as '|': that is how a pipe is put into code in a
// table, and a code span elsewhere keeps its backslashes.
void UnescapePipesInCode(Syntax::MarkdownDocument& document, Syntax::Inlines::CodeInline& code) {
  const std::string_view text = code.ContentSpan;
  if (text.find("\\|") == std::string_view::npos) return;
  std::string unescaped;
  unescaped.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '|') continue;
    unescaped += text[i];
  }
  code.ContentSpan = document.CopyString(unescaped);
}

// The same for every code span below `content`, in document order. Walked through the tree's
// links: a cell costs no walk stack.
void UnescapePipesInCode(Syntax::MarkdownDocument& document, const ContainerInline& content) {
  for (Inline* node = content.FirstChild(); node != nullptr; node = content.NextDescendant(*node)) {
    if (auto* code = Syntax::As<Syntax::Inlines::CodeInline>(node)) {
      UnescapePipesInCode(document, *code);
    }
  }
}

bool IsStartOfLineColumnDelimiter(Inline* delimiter) {
  if (delimiter == nullptr) return false;
  Inline* previous = delimiter->PreviousSibling();
  if (previous == nullptr) return true;
  if (LiteralInline* literal = AsLiteral(previous)) {
    if (!TableHelper::IsEmptyOrWhitespace(literal->Content)) return false;
    previous = previous->PreviousSibling();
  }
  return previous == nullptr || IsLineBreak(previous);
}

// A separator cell: optional ':', dashes, optional ':', and nothing else.
bool ParseHeaderString(Inline* text, std::optional<TableColumnAlign>& alignment, int& dashes) {
  LiteralInline* literal = AsLiteral(text);
  if (literal == nullptr) return false;
  Helpers::StringSlice content = literal->Content;
  char delimiter = '-';
  if (!TableHelper::ParseColumnHeaderDetect(content, delimiter, alignment, dashes)) return false;
  return content.IsEmpty() || content.CurrentChar() == '\0';
}

// The inline after `node` in source order: its first child, else the next sibling of it or of
// its nearest ancestor that has one.
Inline* NextInSourceOrder(Inline* node) {
  if (node->IsContainerInline()) {
    if (Inline* first = static_cast<ContainerInline*>(node)->FirstChild()) return first;
  }
  for (; node != nullptr; node = node->Parent()) {
    if (Inline* next = node->NextSibling()) return next;
  }
  return nullptr;
}

// Whether some '|' follows the first line end after `from`. A table needs one: its separator
// line, the line after the first recorded line end, holds a '|' (a line without one makes the
// paragraph no table).
bool PipeAfterLineEnd(std::string_view text, int from, int end) {
  const std::string_view rest = text.substr(0, static_cast<std::size_t>(end) + 1);
  const std::size_t lineEnd = rest.find_first_of("\r\n", static_cast<std::size_t>(from));
  return lineEnd != std::string_view::npos && rest.find('|', lineEnd) != std::string_view::npos;
}

// Whether the line that starts at `from` holds a '|'.
bool LineHoldsPipe(std::string_view text, int from, int end) {
  for (int i = from; i <= end; ++i) {
    const char c = text[static_cast<std::size_t>(i)];
    if (c == '|') return true;
    if (c == '\n' || c == '\r') return false;
  }
  return false;
}

// Whether `literal` ends just before `pipe`, in the text and in the source.
bool EndsBefore(const LiteralInline& literal, const Inline& pipe) {
  const auto next = static_cast<std::size_t>(literal.Content.End) + 1;
  return next < literal.Content.Text.size() && literal.Content.Text[next] == '|' &&
         literal.Span.End + 1 == pipe.Span.Start;
}

// Whether `literal` starts just after `pipe`, in the text and in the source.
bool StartsAfter(const LiteralInline& literal, const Inline& pipe) {
  return literal.Content.Start > 0 &&
         literal.Content.Text[static_cast<std::size_t>(literal.Content.Start) - 1] == '|' &&
         pipe.Span.End + 1 == literal.Span.Start;
}

bool IsSeparatorText(const Helpers::StringSlice& content) {
  return content.AsSpan().find_first_not_of("-: \t") == std::string_view::npos;
}

// Whether the line after `lineBreak` holds nothing but pipes and text of dashes, colons and
// white space. Every inline of the line counts, wherever the pipes nest: one '|' inside an open
// emphasis run does not hide the words before it.
bool IsSeparatorLine(Inline* lineBreak) {
  for (Inline* node = NextInSourceOrder(lineBreak); node != nullptr && !IsLineBreak(node);
       node = NextInSourceOrder(node)) {
    if (AsPipe(node) != nullptr) continue;
    const LiteralInline* literal = AsLiteral(node);
    if (literal == nullptr || !IsSeparatorText(literal->Content)) return false;
  }
  return true;
}

// Trims the leading white space of the first literal under `node`.
void TrimStart(Inline* node) {
  while (node != nullptr && node->IsContainerInline() &&
         !Parsers::Inlines::UnresolvedDelimiters::IsDelimiter(*node)) {
    node = static_cast<ContainerInline*>(node)->FirstChild();
  }
  if (LiteralInline* literal = AsLiteral(node)) literal->Content.TrimStart();
}

// The deepest last child under `root`, or `root` itself.
Inline* DeepestLast(Inline* node) {
  while (node->IsContainerInline() && static_cast<ContainerInline*>(node)->LastChild() != nullptr) {
    node = static_cast<ContainerInline*>(node)->LastChild();
  }
  return node;
}

void TakePosition(Syntax::MarkdownObject& target, const Syntax::MarkdownObject& source) {
  target.SetLine(source.Line());
  target.SetColumn(source.Column());
  target.Span = source.Span;
}

void RunFollowingProcessors(InlineProcessor& processor, ContainerInline& root, int index) {
  const auto postProcessors = processor.Parsers()->PostInlineProcessors();
  for (std::size_t i = static_cast<std::size_t>(index) + 1; i < postProcessors.size(); ++i) {
    if (!postProcessors[i]->PostProcess(processor, &root, nullptr, static_cast<int>(i), true)) {
      break;
    }
  }
}

}  // namespace

// --- TableState -----------------------------------------------------------------------------

int PipeTableParser::TableState::Add(Inline* entry) {
  const int index = static_cast<int>(Delimiters.size());
  Delimiters.push_back(entry);
  if (Linked) {
    Previous.push_back(index - 1);
    Next.push_back(index + 1);
  }
  return index;
}

void PipeTableParser::TableState::Link() {
  if (Linked) return;
  Linked = true;
  const std::size_t count = Delimiters.size();
  Previous.resize(count);
  Next.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    Previous[i] = static_cast<int>(i) - 1;
    Next[i] = static_cast<int>(i) + 1;
  }
}

void PipeTableParser::TableState::RemoveAt(int index) {
  Link();
  const auto at = static_cast<std::size_t>(index);
  const int previous = Previous[at];
  const int next = Next[at];
  if (previous >= 0) Next[static_cast<std::size_t>(previous)] = next;
  if (next < static_cast<int>(Delimiters.size()))
    Previous[static_cast<std::size_t>(next)] = previous;
  Delimiters[at] = nullptr;
}

void PipeTableParser::TableState::KeepPresent() {
  Linked = false;
  if (Previous.capacity() > kRecycledEntries) {
    // A large table is built without them: they would only add to its peak memory.
    std::vector<int>().swap(Previous);
    std::vector<int>().swap(Next);
  } else {
    Previous.clear();
    Next.clear();
  }
  std::erase(Delimiters, nullptr);
}

void PipeTableParser::TableState::ReleaseLarge() {
  Linked = false;
  if (Delimiters.capacity() <= kRecycledEntries) return;
  std::vector<Inline*>().swap(Delimiters);
  std::vector<int>().swap(Previous);
  std::vector<int>().swap(Next);
}

// --- Parser ---------------------------------------------------------------------------------

PipeTableParser::PipeTableParser(Parsers::Inlines::LineBreakInlineParser* lineBreakParser,
                                 const PipeTableOptions* options)
    : LineBreakParser(lineBreakParser),
      Options(options != nullptr ? *options : PipeTableOptions()) {
  if (lineBreakParser == nullptr) Helpers::ThrowHelper::ArgumentNullException("lineBreakParser");
  OpeningCharacters = {U'|', U'\n', U'\r'};
}

PipeTableParser::TableState* PipeTableParser::State(InlineProcessor& processor) {
  return Parsers::Inlines::FindLeafState<TableState>(processor, *this);
}

bool PipeTableParser::Match(InlineProcessor& processor, Helpers::StringSlice& slice) {
  if (processor.Block() == nullptr || !processor.Block()->IsParagraphBlock()) return false;

  const char c = slice.CurrentChar();
  const bool lineEnd = c == '\n' || c == '\r';
  // A CR LF is one line end: what follows it is after the LF.
  const int lineEndLength = c == '\r' && slice.PeekChar(1) == '\n' ? 2 : 1;
  const bool newLineThenPipe = lineEnd && slice.PeekChar(lineEndLength) == '|';
  TableState* state = State(processor);
  // The common line end of a paragraph that holds no table: nothing to compute.
  if (state == nullptr && lineEnd && processor.Inline() != nullptr && !newLineThenPipe)
    return false;
  // A line end of a paragraph already being read needs no position.
  if (state != nullptr && lineEnd) {
    return MatchLineEnd(processor, slice, *state, /*firstLineFree=*/false,
                        slice.Start + lineEndLength);
  }

  int line = 0;
  int column = 0;
  const int position = processor.GetSourcePosition(slice.Start, line, column);
  const int localLine = line - processor.LineIndex();

  bool firstLineFree = false;
  if (state == nullptr) {
    // A table's first delimiter lies on the paragraph's first line, or that line is followed
    // by one that starts with '|'.
    if (processor.Inline() != nullptr && (localLine > 0 || lineEnd) && !newLineThenPipe) {
      return false;
    }
    firstLineFree = processor.Inline() == nullptr || newLineThenPipe;
    state = &Parsers::Inlines::GetLeafState<TableState>(processor, *this);
    // Nothing precedes: lines that a parser before took whole (an alert's marker line) are not
    // the table's, which starts on this one.
    if (processor.Inline() == nullptr) state->LineIndex = localLine;
    if (Options.HeaderSeparatorRequired && !PipeAfterLineEnd(slice.Text, slice.Start, slice.End)) {
      state->IsInvalid = true;
    }
  }

  if (lineEnd) {
    return MatchLineEnd(processor, slice, *state, firstLineFree, slice.Start + lineEndLength);
  }
  // The paragraph can be no table any more: its pipes are text, and cost no node.
  if (state->IsInvalid) return false;

  // The pipes of the first entries lend their memory to the next paragraph's once given back
  // as text or left out of the table: many small paragraphs of pipes cost the pipes of one. A
  // paragraph's further pipes are made plainly, so that a large table holds no record of each.
  auto* delimiter = state->Delimiters.size() < kRecycledEntries
                        ? processor.NewDelimiter<PipeTableDelimiterInline>(this)
                        : processor.New<PipeTableDelimiterInline>(this);
  delimiter->Span = Syntax::SourceSpan(position, position);
  delimiter->SetLine(line);
  delimiter->SetColumn(column);
  delimiter->LocalLineIndex = localLine;
  processor.Emit(delimiter);
  // Another parser consumed a line end (a code span across lines): no table.
  if (localLine > state->LineIndex) state->IsInvalid = true;
  state->LineHasPipe = true;
  state->LineIndex = localLine;
  slice.NextChar();
  delimiter->DelimiterIndex = state->Add(delimiter);
  return true;
}

bool PipeTableParser::MatchLineEnd(InlineProcessor& processor, Helpers::StringSlice& slice,
                                   TableState& state, bool firstLineFree, int nextLine) {
  if (!firstLineFree && !state.LineHasPipe) state.IsInvalid = true;
  state.LineHasPipe = false;
  LineBreakParser->Match(processor, slice);
  state.LineIndex++;
  // A line without '|' after a line end of the table's makes it no table, whatever follows.
  if (!LineHoldsPipe(slice.Text, nextLine, slice.End)) state.IsInvalid = true;
  if (firstLineFree || state.IsInvalid || !IsLineBreak(processor.Inline())) return true;
  state.Add(processor.Inline());
  return true;
}

bool PipeTableParser::PostProcess(InlineProcessor& processor, Inline* root, Inline* lastChild,
                                  int index, bool isFinalProcessing) {
  TableState* state = State(processor);
  if (!isFinalProcessing) {
    if (state != nullptr && root != nullptr && root->IsContainerInline()) {
      PostProcessLink(processor, *state, root, lastChild);
    }
    return true;
  }
  if (state == nullptr) return true;
  // The state stays where it is, for its room: no parser asks for it again in this leaf.
  Parsers::Inlines::ForgetLeafState(processor, *this);
  bool result = true;
  if (root != nullptr && root->IsContainerInline()) {
    if (state->IsInvalid || !state->LineHasPipe) {
      PipesToText(processor, state->Delimiters);
    } else {
      result = BuildTable(processor, *static_cast<ContainerInline*>(root), *state, index);
    }
  }
  state->ReleaseLarge();
  return result;
}

void PipeTableParser::PipesToText(InlineProcessor& processor, const std::vector<Inline*>& entries) {
  for (Inline* entry : entries) {
    PipeTableDelimiterInline* pipe = AsPipe(entry);
    if (pipe != nullptr && pipe->Parent() != nullptr) PipeToText(processor, *pipe);
  }
}

void PipeTableParser::PipeToText(InlineProcessor& processor, PipeTableDelimiterInline& pipe) {
  // Joined to the text around it where that text is written next to it: a paragraph of many
  // pipes then costs no literal per pipe.
  if (LiteralInline* before = AsPlainLiteral(pipe.PreviousSibling());
      before != nullptr && EndsBefore(*before, pipe)) {
    pipe.MoveChildrenAfter(&pipe);
    pipe.Remove();
    before->Content.End++;
    before->Span.End = pipe.Span.End;
    return;
  }
  if (LiteralInline* after = AsPlainLiteral(pipe.FirstChild());
      after != nullptr && StartsAfter(*after, pipe)) {
    pipe.MoveChildrenAfter(&pipe);
    pipe.Remove();
    after->Content.Start--;
    after->Span.Start = pipe.Span.Start;
    after->SetLine(pipe.Line());
    after->SetColumn(pipe.Column());
    return;
  }
  static constexpr std::string_view kPipe = "|";
  auto* literal = processor.New<LiteralInline>(kPipe);
  TakePosition(*literal, pipe);
  literal->MarkClosed();
  pipe.ReplaceBy(literal, /*moveChildren=*/true);
}

void PipeTableParser::PostProcessLink(InlineProcessor& processor, TableState& state, Inline* root,
                                      Inline* lastChild) {
  // Every delimiter of the link's text lies on the path of last children (each one is an open
  // container holding what follows it). A link already closed inside had its own turned into
  // text, so the walk does not enter it.
  std::vector<PipeTableDelimiterInline*> collected;
  for (Inline* node = static_cast<ContainerInline*>(root)->LastChild(); node != nullptr;) {
    if (PipeTableDelimiterInline* pipe = AsPipe(node)) collected.push_back(pipe);
    if (node == lastChild || !node->IsContainerInline() ||
        node->GetNodeType() == NodeType::LinkInline) {
      break;
    }
    node = static_cast<ContainerInline*>(node)->LastChild();
  }
  if (collected.empty()) return;

  state.Link();
  bool pipeBefore = false;
  bool pipeAfter = false;
  const auto count = static_cast<int>(state.Delimiters.size());
  for (std::size_t k = 0; k < collected.size(); ++k) {
    PipeTableDelimiterInline* pipe = collected[k];
    PipeToText(processor, *pipe);
    const int at = pipe->DelimiterIndex;
    if (at < 0 || at >= count || state.Delimiters[static_cast<std::size_t>(at)] != pipe) continue;
    if (k == 0) {
      const int previous = state.Previous[static_cast<std::size_t>(at)];
      pipeBefore =
          previous >= 0 && AsPipe(state.Delimiters[static_cast<std::size_t>(previous)]) != nullptr;
    }
    if (k + 1 == collected.size() && collected.size() > 1) {
      const int next = state.Next[static_cast<std::size_t>(at)];
      pipeAfter =
          next < count && AsPipe(state.Delimiters[static_cast<std::size_t>(next)]) != nullptr;
    }
    state.RemoveAt(at);
  }
  if (!pipeBefore && !pipeAfter) state.LineHasPipe = false;
}

bool PipeTableParser::FindHeaderRow(const std::vector<Inline*>& delimiters,
                                    std::vector<TableColumnDefinition>& columns) const {
  columns.clear();
  std::size_t lineBreak = 0;
  while (lineBreak < delimiters.size() && !IsLineBreak(delimiters[lineBreak])) ++lineBreak;
  if (lineBreak + 1 >= delimiters.size() || !IsSeparatorLine(delimiters[lineBreak])) return false;

  long long totalDashes = 0;
  const auto addColumn = [&](Inline* text) {
    TableColumnDefinition column;
    int dashes = 0;
    if (!IsNullOrSpace(text) && !ParseHeaderString(text, column.Alignment, dashes)) return false;
    column.Width = static_cast<float>(dashes);
    totalDashes += dashes;
    columns.push_back(column);
    return true;
  };

  bool done = false;
  for (std::size_t i = lineBreak + 1; i < delimiters.size() && !done; ++i) {
    Inline* entry = delimiters[i];
    const bool lineStart = i == lineBreak + 1 && IsStartOfLineColumnDelimiter(entry);
    const bool isLineBreak = IsLineBreak(entry);
    Inline* text = entry->PreviousSibling();
    // A '|' that opens the line, or one that closes it before the line end, bounds no column.
    const bool bounds = !lineStart && !(isLineBreak && IsNullOrSpace(text));
    if (bounds && !addColumn(text)) return false;
    if (i + 1 == delimiters.size()) {
      PipeTableDelimiterInline* pipe = AsPipe(entry);
      Inline* after = pipe != nullptr ? pipe->FirstChild() : entry->NextSibling();
      if (!IsNullOrSpace(after) && !addColumn(after)) return false;
      done = true;
    }
    if (isLineBreak) done = true;
  }
  if (!done) return false;

  for (TableColumnDefinition& column : columns) {
    column.Width = Options.ColumnWidthsFromSeparator && totalDashes > 0
                       ? column.Width * 100.0f / static_cast<float>(totalDashes)
                       : 0.0f;
  }
  return true;
}

bool PipeTableParser::BuildTable(InlineProcessor& processor, ContainerInline& root,
                                 TableState& state, int index) {
  state.KeepPresent();
  std::vector<Inline*>& delimiters = state.Delimiters;
  std::vector<TableColumnDefinition> header;
  const bool hasHeader = FindHeaderRow(delimiters, header);
  if (Options.HeaderSeparatorRequired && !hasHeader) {
    PipesToText(processor, delimiters);
    return true;
  }

  auto* table = processor.New<Table>();
  if (auto* attributes = HtmlAttributesExtensions::TryGetAttributes(*processor.Block())) {
    attributes->CopyTo(HtmlAttributesExtensions::GetAttributes(*table, *processor.Document()));
  }

  // The last row ends with a line break like the others.
  if (!IsLineBreak(delimiters.back())) {
    Inline* node = DeepestLast(delimiters.back());
    auto* lineBreak = processor.New<LineBreakInline>();
    if (node->IsContainerInline()) {
      static_cast<ContainerInline*>(node)->AppendChild(lineBreak);
    } else {
      node->InsertAfter(lineBreak);
    }
    delimiters.push_back(lineBreak);
  }

  BuildRows(processor, *table, delimiters, /*separatorRow=*/hasHeader ? 1 : -1);
  for (Inline* entry : delimiters) {  // a pipe that lent its memory left a null entry
    if (IsLineBreak(entry)) entry->Remove();
  }

  if (table->Count() > 0) table->RowAt(0).IsHeader = Options.HeaderSeparatorRequired;
  if (hasHeader) {
    if (table->Count() > 0) table->RowAt(0).IsHeader = true;
    if (table->Count() > 1) table->RemoveAt(1);
    table->ColumnDefinitions.insert(table->ColumnDefinitions.end(), header.begin(), header.end());
  }

  FinishCells(processor, *table, index);
  if (Options.ColumnCountFromHeader) {
    table->NormalizeUsingHeaderRow(*processor.Document(), TablePadding::WhenWritten);
  } else {
    table->NormalizeUsingMaxWidth(*processor.Document(), TablePadding::WhenWritten);
  }
  PlaceTable(processor, root, *table, index);
  return false;  // the later processors ran on each cell, not on the old root
}

void PipeTableParser::BuildRows(InlineProcessor& processor, Table& table,
                                std::vector<Inline*>& delimiters, int separatorRow) {
  TableRow* row = nullptr;
  int tableEnd = 0;
  int rowIndex = 0;
  bool dropCells = false;
  std::vector<void*> spent;
  for (std::size_t at = 0; at < delimiters.size(); ++at) {
    // The cell the previous entry closed took the inlines of the entry before it.
    if (at > 1) CollectSpent(delimiters, at - 2, spent);
    Inline* entry = delimiters[at];
    if (row == nullptr) {
      // A spent pipe serves a row only when the next cell's nodes leave it over.
      row = spent.size() > 2 ? NewInSpent<TableRow>(processor, spent) : processor.New<TableRow>();
      // Only while the table has its position already can the dropped row's cells give it none.
      dropCells = rowIndex == separatorRow && !table.Span.IsEmpty();
    }
    PipeTableDelimiterInline* pipe = AsPipe(entry);
    if (pipe != nullptr && OpensLine(*pipe)) {
      // A '|' that opens a line adds no cell.
      pipe->Remove();
      if (table.Span.IsEmpty()) TakePosition(table, *pipe);
      continue;
    }

    // The cell's inlines: walk back to the delimiter (or root) that holds them.
    Inline* first = nullptr;
    Inline* last = nullptr;
    for (Inline* node = entry;;) {
      Inline* step = node->PreviousSibling() != nullptr ? node->PreviousSibling() : node->Parent();
      if (step == nullptr || IsLineBreak(step)) break;
      if (AsPipe(step) != nullptr || IsRoot(step)) {
        first = static_cast<ContainerInline*>(step)->FirstChild();
        if (last == nullptr) last = first;
        break;
      }
      first = step;
      if (last == nullptr) last = step;
      node = step;
    }

    const bool blank =
        first == nullptr || last == nullptr ||
        (first == last &&
         (IsLineBreak(first) || (AsLiteral(first) != nullptr &&
                                 TableHelper::IsEmptyOrWhitespace(AsLiteral(first)->Content))));
    if (pipe == nullptr && blank) {
      // Nothing between the last '|' and the line end: no empty cell.
    } else {
      if (pipe != nullptr) {
        pipe->Remove();
        tableEnd = pipe->Span.End;
      }
      if (dropCells) {
        DropCell(first);
      } else {
        TableCell* cell = MakeCell(processor, first, last, spent);
        if (row->Span.IsEmpty()) TakePosition(*row, *cell);
        row->Add(cell);
      }
    }

    if (pipe == nullptr) {
      if (table.Span.IsEmpty()) TakePosition(table, *row);
      table.Add(row);
      row = nullptr;
      ++rowIndex;
    }
  }
  if (tableEnd > table.Span.End) table.UpdateSpanEnd(tableEnd);
}

TableCell* PipeTableParser::MakeCell(InlineProcessor& processor, Inline* first, Inline* last,
                                     std::vector<void*>& spent) {
  TrimStart(first);
  if (LiteralInline* literal = AsLiteral(last)) TableHelper::TrimEnd(literal->Content);

  // The largest nodes first: spent pipes are fewer than the nodes of the cells they serve.
  auto* cell = NewInSpent<TableCell>(processor, spent);
  auto* paragraph = NewInSpent<Syntax::ParagraphBlock>(processor, spent);
  auto* content = NewInSpent<ContainerInline>(processor, spent);
  bool moved = false;
  for (Inline* node = first; node != nullptr && !IsLineBreak(node) && AsPipe(node) == nullptr;) {
    Inline* next = node->NextSibling();
    node->Remove();
    content->AppendChild(node);
    if (!moved) {
      TakePosition(*content, *node);
      moved = true;
    }
    content->Span.End = node->Span.End;
    node = next;
  }

  TakePosition(*paragraph, *content);
  paragraph->SetInline(content);
  TakePosition(*cell, *content);
  cell->Add(paragraph);
  return cell;
}

void PipeTableParser::CollectSpentPipe(Inline*& entry, std::vector<void*>& spent) {
  PipeTableDelimiterInline* pipe = AsPipe(entry);
  // Only a pipe made plainly is free to lend: those of the first entries are the processor's to
  // recycle after the leaf. One still linked anywhere is walked or emptied later.
  if (pipe == nullptr || pipe->DelimiterIndex < static_cast<int>(kRecycledEntries) ||
      pipe->Parent() != nullptr || pipe->FirstChild() != nullptr ||
      pipe->PreviousSibling() != nullptr || pipe->NextSibling() != nullptr) {
    return;
  }
  // The pipe owns nothing the arena does not (see PipeTableDelimiterInline): its memory is free
  // once nothing points to it.
  entry = nullptr;
  spent.push_back(pipe);
}

void PipeTableParser::CollectSpent(std::vector<Inline*>& delimiters, std::size_t at,
                                   std::vector<void*>& spent) {
  // A line break ends its row's cells and stops the walk of the next row's first one: both are
  // done now, and the pipe that held it may be spent as well.
  if (IsLineBreak(delimiters[at])) {
    delimiters[at]->Remove();
    delimiters[at] = nullptr;
    if (at > 0) CollectSpentPipe(delimiters[at - 1], spent);
    return;
  }
  CollectSpentPipe(delimiters[at], spent);
}

template <class T>
T* PipeTableParser::NewInSpent(InlineProcessor& processor, std::vector<void*>& spent) {
  static_assert(sizeof(T) <= sizeof(PipeTableDelimiterInline) &&
                alignof(T) <= alignof(PipeTableDelimiterInline));
  // The arena never runs the node's destructor, so one placed in a pipe's memory needs none.
  static_assert(Helpers::ArenaSkipsDestructor<T>);
  if (spent.empty()) return processor.New<T>();
  void* memory = spent.back();
  spent.pop_back();
  auto* node = ::new (memory) T();
  node->PlacedInArena(processor.NodeArena());
  if constexpr (std::is_base_of_v<ContainerInline, T>) ContainerInline::NoteConstructedAs(node);
  return node;
}

void PipeTableParser::DropCell(Inline* first) {
  for (Inline* node = first; node != nullptr && !IsLineBreak(node) && AsPipe(node) == nullptr;) {
    Inline* next = node->NextSibling();
    node->Remove();
    node = next;
  }
}

void PipeTableParser::FinishCells(InlineProcessor& processor, const Table& table, int index) {
  for (int i = 0; i < table.Count(); ++i) {
    const TableRow& row = table.RowAt(i);
    for (int j = 0; j < row.Count(); ++j) FinishCell(processor, Table::CellAt(row, j), index);
  }
}

void PipeTableParser::FinishCell(InlineProcessor& processor, TableCell& cell, int index) {
  auto* paragraph = static_cast<Syntax::ParagraphBlock*>(cell[0]);
  ContainerInline* content = paragraph->Inline();
  UnescapePipesInCode(*processor.Document(), *content);
  RunFollowingProcessors(processor, *content, index);
  // What stayed unresolved in the cell is text; flat, it cannot nest the cell too deep.
  Parsers::Inlines::UnresolvedDelimiters::ReplaceByLiterals(*processor.Document(), *content);
  if (Inline* lastChild = content->LastChild()) {
    content->Span.End = lastChild->Span.End;
    paragraph->UpdateSpanEnd(lastChild->Span.End);
  }
}

void PipeTableParser::PlaceTable(InlineProcessor& processor, ContainerInline& root, Table& table,
                                 int index) {
  // What is left in the old root is the text of a first line without '|' (the table started
  // on the next line): it stays, as a paragraph of its own before the table.
  bool ownText = false;
  for (Inline* child = root.FirstChild(); child != nullptr; child = child->NextSibling()) {
    if (!IsLineBreak(child)) ownText = true;
  }
  Syntax::ContainerBlock* parent = processor.Block()->Parent();
  if (!ownText || parent == nullptr) {
    processor.ReplaceLeafWith(&table);
    return;
  }

  Inline* trailing = DeepestLast(&root);
  if (IsLineBreak(trailing)) trailing->Remove();
  RunFollowingProcessors(processor, root, index);
  processor.Block()->RemoveData(HtmlAttributesExtensions::Key());  // the table took them

  // Put after the paragraph with the container's other such tables in one pass, which keeps
  // many of them linear, and soon enough that the road in stages need not wait for the end.
  processor.InsertAfterLeaf(&table);
}

}  // namespace Zarodor::Extensions::Tables
