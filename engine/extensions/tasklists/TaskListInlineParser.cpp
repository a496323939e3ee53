#include "engine/extensions/tasklists/TaskListInlineParser.h"

#include <string_view>

#include "engine/extensions/tasklists/TaskList.h"
#include "engine/helpers/CharHelper.h"
#include "engine/parsers/InlineProcessor.h"
#include "engine/parsers/inlines/InlineParserHelpers.h"
#include "engine/renderers/html/HtmlAttributes.h"
#include "engine/syntax/LeafBlock.h"
#include "engine/syntax/ListItemBlock.h"

namespace Zarodor::Extensions::TaskLists {

using Renderers::Html::HtmlAttributesExtensions;

namespace {

// Items and lists that hold no other attribute share the document's set of the class.
void AddClass(Syntax::MarkdownObject& node, Syntax::MarkdownDocument& document,
              const std::string& name) {
  if (!name.empty()) HtmlAttributesExtensions::AddClass(node, document, {}, name);
}

// A word's character or a bracket: code-like text around a marker.
constexpr bool IsCodeNeighbour(char c) noexcept {
  return Helpers::CharHelper::IsAsciiLetterOrDigit(c) || c == '_' || c == '(' || c == ')' ||
         c == '[' || c == ']' || c == '{' || c == '}';
}

constexpr bool IsQuote(char c) noexcept { return c == '"' || c == '\''; }

/// A marker glued to a word or a bracket is an index or a bracketed argument of code-like text
/// ("arr[x]", "f([x])", "m[x][y]"), not a box.
bool IsGluedToCode(std::string_view before) {
  return !before.empty() && IsCodeNeighbour(before.back());
}

/// After the item's first text, a box stands as a word of its own: a marker glued to a following
/// word or bracket ("[x]ML", "[ ](u)") or standing in quotes ("\"- [ ]\"") is written about.
bool IsMentioned(std::string_view before, char after) {
  return !before.empty() && (IsCodeNeighbour(after) || IsQuote(after) || IsQuote(before.back()));
}

}  // namespace

TaskListInlineParser::TaskListInlineParser() { OpeningCharacters = {U'['}; }

bool TaskListInlineParser::Match(Parsers::InlineProcessor& processor, Helpers::StringSlice& slice) {
  Syntax::ContainerBlock* item =
      processor.Block() != nullptr ? processor.Block()->Parent() : nullptr;
  if (item == nullptr || item->GetNodeType() != Syntax::NodeType::ListItemBlock) return false;

  const char mark = slice.PeekChar();
  if ((mark != ' ' && mark != 'x' && mark != 'X') || slice.PeekChar(2) != ']') return false;
  const std::string_view before = processor.TextBefore(slice);
  if (IsGluedToCode(before) || IsMentioned(before, slice.PeekChar(3))) return false;

  const int start = slice.Start;
  auto* taskList = processor.New<TaskList>();
  taskList->IsChecked = mark != ' ';
  int line = 0;
  int column = 0;
  taskList->Span.Start = processor.GetSourcePosition(start, line, column);
  taskList->Span.End = taskList->Span.Start + 2;
  taskList->SetLine(line);
  taskList->SetColumn(column);
  slice.Start = start + 3;
  processor.Emit(taskList);

  AddClass(*item, *processor.Document(), ListItemClass);
  if (Syntax::ContainerBlock* list = item->Parent();
      list != nullptr && list->GetNodeType() == Syntax::NodeType::ListBlock) {
    AddClass(*list, *processor.Document(), ListClass);
  }
  return true;
}

}  // namespace Zarodor::Extensions::TaskLists
