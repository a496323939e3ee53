#include "engine/parsers/inlines/CodeInlineParser.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/parsers/InlineProcessor.h"
#include "engine/parsers/inlines/InlineParserHelpers.h"
#include "engine/syntax/inlines/CodeInline.h"

namespace Zarodor::Parsers::Inlines {

using Helpers::StringSlice;
using Syntax::Inlines::CodeInline;

namespace {

// What the leaf's earlier failed scans have learnt. A scan that finds no closing run has seen
// every backtick run up to the end of the leaf; after that, an opener whose length has no run
// after it fails without scanning again, so a leaf full of unmatched runs costs one pass, not
// one pass per run.
struct CodeSpanState {
  // Whether some scan reached the end of the leaf.
  bool ScannedToEnd = false;
  // By run length: the start of the last run of that length seen (-1: none).
  std::vector<int> LastRunStart;

  void ResetForLeaf() {
    ScannedToEnd = false;
    LastRunStart.clear();
  }

  void Record(int length, int start) {
    const auto index = static_cast<std::size_t>(length);
    if (index >= LastRunStart.size()) LastRunStart.resize(index + 1, -1);
    // Successful scans pass runs again after a failed one recorded later runs.
    LastRunStart[index] = std::max(LastRunStart[index], start);
  }

  // Whether a run of `length` starts at or after `position`; meaningful once ScannedToEnd.
  bool HasRunFrom(int length, int position) const {
    const auto index = static_cast<std::size_t>(length);
    return index < LastRunStart.size() && LastRunStart[index] >= position;
  }
};

// The start of the first backtick run of `openCount` in text[from..end], recording every run
// passed on the way; -1 when there is none.
int FindClosingRun(CodeSpanState& state, std::string_view text, int from, int end, int openCount) {
  int position = from;
  while (position <= end) {
    const std::size_t found = text.substr(0, static_cast<std::size_t>(end) + 1)
                                  .find('`', static_cast<std::size_t>(position));
    if (found == std::string_view::npos) return -1;
    const int runStart = static_cast<int>(found);
    position = runStart;
    while (position <= end && text[static_cast<std::size_t>(position)] == '`') ++position;
    const int runLength = position - runStart;
    state.Record(runLength, runStart);
    if (runLength == openCount) return runStart;
  }
  return -1;
}

// The content with every line ending (CR LF, LF or a lone CR) turned into one space, in a
// string of the document.
std::string_view JoinLines(Syntax::MarkdownDocument& document, std::string_view content) {
  char* buffer = document.GetArena().AllocateChars(content.size());
  std::size_t length = 0;
  for (std::size_t i = 0; i < content.size(); ++i) {
    const char c = content[i];
    if (c == '\r') {
      if (i + 1 < content.size() && content[i + 1] == '\n') ++i;
      buffer[length++] = ' ';
    } else if (c == '\n') {
      buffer[length++] = ' ';
    } else {
      buffer[length++] = c;
    }
  }
  buffer[length] = '\0';
  return std::string_view(buffer, length);
}

// Whether `text` ends in a backslash that escapes what follows: an odd run of them.
bool EndsInEscape(std::string_view text) {
  std::size_t backslashes = 0;
  while (backslashes < text.size() && text[text.size() - 1 - backslashes] == '\\') ++backslashes;
  return backslashes % 2 == 1;
}

}  // namespace

CodeInlineParser::CodeInlineParser() { OpeningCharacters = {U'`'}; }

bool CodeInlineParser::Match(InlineProcessor& processor, StringSlice& slice) {
  // A code span never starts inside a backtick run, but may right after an escaped backtick.
  if (const std::string_view before = processor.TextBefore(slice);
      !before.empty() && before.back() == '`' &&
      !EndsInEscape(before.substr(0, before.size() - 1))) {
    return false;
  }

  const std::string_view text = slice.Text;
  const int openStart = slice.Start;
  const int end = slice.End;
  const int openCount = slice.CountAndSkipChar('`');
  const int contentStart = slice.Start;

  CodeSpanState& state = GetLeafState<CodeSpanState>(processor, *this);
  if (rememberRuns_ && state.ScannedToEnd && !state.HasRunFrom(openCount, contentStart)) {
    return false;
  }

  const int closeStart = FindClosingRun(state, text, contentStart, end, openCount);
  if (closeStart < 0) {
    state.ScannedToEnd = true;
    return false;
  }

  const std::string_view written = text.substr(static_cast<std::size_t>(contentStart),
                                               static_cast<std::size_t>(closeStart - contentStart));
  const bool hasLineEnding =
      written.find('\n') != std::string_view::npos || written.find('\r') != std::string_view::npos;
  std::string_view content = hasLineEnding ? JoinLines(*processor.Document(), written) : written;
  // One space is stripped from each side when both sides have one and the content is not only
  // spaces. Line endings count as spaces here, whatever their kind.
  if (content.size() > 2 && content.front() == ' ' && content.back() == ' ' &&
      content.find_first_not_of(' ') != std::string_view::npos) {
    content = content.substr(1, content.size() - 2);
  }

  auto* code = processor.New<CodeInline>();
  code->Delimiter = '`';
  code->DelimiterCount = openCount;
  code->ContentSpan = content;
  SetSourceSpan(processor, *code, openStart, closeStart + openCount - 1);
  if (processor.TrackTrivia()) {
    code->GetOrSetTrivia<CodeInline::TriviaProperties>().ContentWithTrivia =
        StringSlice(text, contentStart, closeStart - 1);
  }
  slice.Start = closeStart + openCount;
  processor.Emit(code);
  return true;
}

}  // namespace Zarodor::Parsers::Inlines
