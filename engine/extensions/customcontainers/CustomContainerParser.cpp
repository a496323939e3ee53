#include "engine/extensions/customcontainers/CustomContainerParser.h"

#include <optional>
#include <string_view>

#include "engine/extensions/customcontainers/CustomContainerTitle.h"
#include "engine/helpers/ThrowHelper.h"
#include "engine/parsers/BlockProcessor.h"
#include "engine/renderers/html/HtmlAttributes.h"
#include "engine/syntax/TypeTest.h"

namespace Zarodor::Extensions::CustomContainers {

CustomContainerParser::CustomContainerParser() {
  OpeningCharacters = {U':'};
  SetInfoPrefix(std::nullopt);
  InfoParser = &CustomContainerParser::ParseClassAndTitle;
}

namespace {

using Helpers::StringSlice;

/// The parts of an opening fence line after the fence: the class word and the title (empty
/// when there is none), both views of the line.
struct FenceLineParts {
  StringSlice Word;
  StringSlice Title;
  /// The word ends at a '[' rather than at white space or the line's end.
  bool BracketAfterWord = false;
};

// The index of the ']' that closes the '[' at `open`, skipping escaped brackets and counting
// nested pairs; -1 when the line does not close it.
int ClosingBracket(const StringSlice& line, int open) {
  int depth = 0;
  for (int i = open; i <= line.End; ++i) {
    const char c = line.Text[static_cast<std::size_t>(i)];
    if (c == '\\') {
      ++i;
    } else if (c == '[') {
      ++depth;
    } else if (c == ']' && --depth == 0) {
      return i;
    }
  }
  return -1;
}

// Splits the rest of an opening fence line into the class word and the title. Text in brackets
// glued to the word is the title when its ']' ends the line; otherwise everything after the
// word is, brackets and all, so no text is lost.
FenceLineParts SplitClassAndTitle(StringSlice line) {
  line.TrimStart();
  line.TrimEndSpacesAndTabs();
  FenceLineParts parts;
  int end = line.Start;
  while (end <= line.End) {
    const char c = line.Text[static_cast<std::size_t>(end)];
    if (c == ' ' || c == '\t' || c == '[') break;
    // An escaped bracket is part of the word.
    end += c == '\\' && end < line.End ? 2 : 1;
  }
  parts.Word = StringSlice(line.Text, line.Start, end - 1, line.NewLine);
  parts.BracketAfterWord = end <= line.End && line.Text[static_cast<std::size_t>(end)] == '[';
  parts.Title = StringSlice(line.Text, end, line.End, line.NewLine);
  if (parts.BracketAfterWord && ClosingBracket(line, end) == line.End) {
    parts.Title = StringSlice(line.Text, end + 1, line.End - 1, line.NewLine);
  }
  parts.Title.Trim();
  return parts;
}

// Makes `title`, a part of the fence line, the first child of `container`: a paragraph of its
// own class.
void AddTitle(Parsers::BlockProcessor& processor, CustomContainer& container,
              const StringSlice& title) {
  auto* leaf = processor.New<CustomContainerTitle>(container.Parser);
  leaf->IsOpen = false;
  leaf->Span = Syntax::SourceSpan(title.Start, title.End);
  const int column = container.Column() + title.Start - container.Span.Start;
  leaf->SetLine(processor.LineIndex());
  leaf->SetColumn(column);
  leaf->AppendLine(*processor.Document(), title, column, processor.LineIndex(),
                   processor.CurrentLinePosition(), processor.TrackTrivia());
  Renderers::Html::HtmlAttributesExtensions::AddClass(*leaf, *processor.Document(), "",
                                                      "custom-container-title");
  container.Add(leaf);
}

int EnclosingRunOf(CustomContainer& container) {
  if (container.EnclosingRun < 0) {
    auto* parent = Syntax::As<CustomContainer>(container.Parent());
    container.EnclosingRun = parent != nullptr ? EnclosingRunOf(*parent) + 1 : 0;
  }
  return container.EnclosingRun;
}

// The stack index of the innermost container of the run of nested custom containers that
// begins with `container` at `index`. The blocks above the run are searched from the top down;
// the line asks them anyway.
int RunEnd(const Parsers::BlockProcessor& processor, CustomContainer& container, int index) {
  const int run = EnclosingRunOf(container);
  for (int j = static_cast<int>(processor.OpenedBlocks().size()) - 1; j > index; --j) {
    auto* above =
        Syntax::As<CustomContainer>(processor.OpenedBlocks()[static_cast<std::size_t>(j)].Block);
    // Only a container of the run is as many containers deep as it is stacked above this one.
    if (above != nullptr && EnclosingRunOf(*above) == run + (j - index)) return j;
  }
  return index;
}

// The innermost open custom container stacked above `index` whose fence the closing fence of
// `length` colons matches exactly, else the innermost one that fence could close, or null.
const CustomContainer* FenceTargetAbove(const Parsers::BlockProcessor& processor, int index,
                                        int length) {
  const CustomContainer* closable = nullptr;
  for (int j = static_cast<int>(processor.OpenedBlocks().size()) - 1; j > index; --j) {
    auto* above =
        Syntax::As<CustomContainer>(processor.OpenedBlocks()[static_cast<std::size_t>(j)].Block);
    if (above == nullptr || above->OpeningFencedCharCount > length) continue;
    if (above->OpeningFencedCharCount == length) return above;
    if (closable == nullptr) closable = above;
  }
  return closable;
}

// Whether the closing fence on this line, which could close `container`, goes to a container
// inside it instead: to one whose fence has exactly its length, else, unless `container`'s
// own fence has it, to the innermost one it can close. A mis-nested longer fence around a
// shorter one is thus still closed by its own fence.
bool LeavesFenceInside(const Parsers::BlockProcessor& processor, const CustomContainer& container) {
  const int length = Parsers::FencedBlockParserBase<>::ClosingFenceLength(processor, ':');
  if (length < container.OpeningFencedCharCount) return false;
  const CustomContainer* target =
      FenceTargetAbove(processor, processor.CurrentStackIndex(), length);
  return target != nullptr &&
         (target->OpeningFencedCharCount == length || container.OpeningFencedCharCount != length);
}

// The container that a closing fence of `length` colons closes among `innermost` and the run of
// custom containers directly around it: the innermost whose fence has exactly that length, else
// `innermost` when the fence can close it; null when it closes none.
CustomContainer* FenceTargetAround(CustomContainer& innermost, int length) {
  for (CustomContainer* container = &innermost; container != nullptr;
       container = Syntax::As<CustomContainer>(container->Parent())) {
    if (container->OpeningFencedCharCount == length) return container;
  }
  return innermost.OpeningFencedCharCount <= length ? &innermost : nullptr;
}

}  // namespace

Parsers::BlockState CustomContainerParser::TryOpen(Parsers::BlockProcessor& processor) {
  // A container that the line reached, and that a bare fence on it could close, took the line
  // only to leave the fence to a container inside it; the line did not reach that one, so the
  // fence is this container's after all.
  const int length = ClosingFenceLength(processor, ':');
  if (length > 0) {
    auto* innermost = Syntax::As<CustomContainer>(processor.GetCurrentContainerOpened());
    CustomContainer* target =
        innermost != nullptr ? FenceTargetAround(*innermost, length) : nullptr;
    if (target != nullptr && FencedBlockParserBase<CustomContainer>::TryContinue(
                                 processor, *target) == Parsers::BlockState::BreakDiscard) {
      processor.Close(target);
      return Parsers::BlockState::BreakDiscard;
    }
  }
  return FencedBlockParserBase<CustomContainer>::TryOpen(processor);
}

Parsers::BlockState CustomContainerParser::TryContinue(Parsers::BlockProcessor& processor,
                                                       Syntax::Block& block) {
  auto& container = static_cast<CustomContainer&>(block);
  // A line that does not start with ':' ends no container: the nested ones take it too.
  const bool mayClose = processor.CurrentChar() == ':';
  Parsers::BlockState state = Parsers::BlockState::Continue;
  // The top of the stack is the innermost open block, inside this container when it is not the
  // container itself.
  const Syntax::Block* top = processor.CurrentBlock();
  if (top != nullptr && top != &block && !top->IsBreakable) {
    processor.GoToIndentStart();
  } else if (mayClose && LeavesFenceInside(processor, container)) {
    processor.GoToIndentStart();
  } else {
    state = FencedBlockParserBase<CustomContainer>::TryContinue(processor, block);
  }
  if (state == Parsers::BlockState::Continue && (!mayClose || !top->IsBreakable)) {
    const int index = processor.CurrentStackIndex();
    const int end = RunEnd(processor, container, index);
    if (end > index) processor.ContinueThrough(end);
  }
  return state;
}

bool CustomContainerParser::ParseClassAndTitle(Parsers::BlockProcessor& processor,
                                               StringSlice& line, Syntax::IFencedBlock& fenced,
                                               char openingCharacter) {
  const FenceLineParts parts = SplitClassAndTitle(line);
  if (!parts.BracketAfterWord) {
    // Without a bracket the shared parse reads the word and the arguments as it reads them for
    // every fence.
    if (!DefaultInfoParser(processor, line, fenced, openingCharacter)) return false;
  } else {
    StringSlice word = line;
    word.End = parts.Word.End;
    if (!DefaultInfoParser(processor, word, fenced, openingCharacter)) return false;
    StringSlice rest(line.Text, parts.Word.End + 1, line.End);
    rest.Trim();
    fenced.Arguments = UnescapeInDocument(processor, rest.AsSpan());
  }
  if (!parts.Title.IsEmpty()) {
    // Only the constructor installs this info parser, and this parser's blocks are containers.
    AddTitle(processor, static_cast<CustomContainer&>(fenced), parts.Title);
  }
  return true;
}

CustomContainer* CustomContainerParser::CreateFencedBlock(Parsers::BlockProcessor& processor) {
  // The new container's depth counts the document; the walk stops once past the limit.
  int depth = 1;
  for (const Syntax::ContainerBlock* container = processor.CurrentContainer();
       container != nullptr && depth <= Helpers::ThrowHelper::DefaultDepthLimit;
       container = container->Parent()) {
    ++depth;
  }
  Helpers::ThrowHelper::CheckDepthLimit(depth);
  return processor.New<CustomContainer>(this);
}

}  // namespace Zarodor::Extensions::CustomContainers
