/*
 * Stores the raw lines of a table compactly while it is parsed, and turns code-point offsets on
 * the current line into text indexes. Adjacent lines are merged into one run when recorded, and
 * moving them out cuts each run into single lines again at the endings found in the text. Offset
 * lookups read the map left by the last `IndexLine` call, so that call must come first for each
 * line.
 */
#include "engine/extensions/tables/GridTableState.h"

#include <cstdint>
#include <cstring>
#include <iterator>

#include "engine/helpers/CharHelper.h"
#include "engine/helpers/StringLine.h"

namespace Zarodor::Extensions::Tables {

namespace {

bool HoldsLineEnding(const Helpers::StringSlice& line) {
  if (line.IsEmpty()) return false;
  const char* const start = line.Text.data() + line.Start;
  const auto length = static_cast<std::size_t>(line.Length());
  return std::memchr(start, '\n', length) != nullptr || std::memchr(start, '\r', length) != nullptr;
}

// The ending that starts at `index` of `text`, which holds one there.
Helpers::NewLine EndingAt(std::string_view text, std::size_t index) {
  if (text[index] == '\n') return Helpers::NewLine::LineFeed;
  return index + 1 < text.size() && text[index + 1] == '\n'
             ? Helpers::NewLine::CarriageReturnLineFeed
             : Helpers::NewLine::CarriageReturn;
}

// Whether every byte of `text` is ASCII, eight bytes at a time.
bool IsAscii(std::string_view text) {
  constexpr std::uint64_t highBits = 0x8080808080808080ULL;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    // The copy lets a word be read at any alignment; the mask tests the top bit of each byte, so
    // byte order does not matter.
    std::memcpy(&word, text.data() + i, sizeof word);
    if ((word & highBits) != 0) return false;
  }
  for (; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
  }
  return true;
}

}  // namespace

// With a run ending at 9 and a CRLF ending, only a line starting at 12 follows. The characters are
// compared too, because `MoveLinesTo` takes the endings inside a run from the text.
bool GridTableState::Follows(const LineRun& run, const Helpers::StringSlice& line) {
  const int end = run.End;
  const Helpers::NewLine ending = run.NewLine;
  if (!run.Joinable || ending == Helpers::NewLine::None ||
      line.Start != end + 1 + Helpers::NewLineExtensions::Length(ending)) {
    return false;
  }
  // The characters between the two lines are the ending recorded for the first.
  const char* between = line.Text.data() + end + 1;
  switch (ending) {
    case Helpers::NewLine::LineFeed:
      return between[0] == '\n';
    case Helpers::NewLine::CarriageReturn:
      return between[0] == '\r';
    default:
      return between[0] == '\r' && between[1] == '\n';
  }
}

// Texts are told apart by address and size, not content. A new text is entered with the index of
// the run pushed below, so `lines_.back()` exists whenever the text is unchanged.
void GridTableState::AddLine(const Helpers::StringSlice& line) {
  if (texts_.empty() || texts_.back().Text.data() != line.Text.data() ||
      texts_.back().Text.size() != line.Text.size()) {
    texts_.push_back(TextRun{lines_.size(), line.Text});
  } else if (Follows(lines_.back(), line) && !HoldsLineEnding(line)) {
    LineRun& run = lines_.back();
    run.End = line.End;
    run.Count = run.Count + 1;
    run.NewLine = line.NewLine;
    return;
  }
  lines_.push_back(LineRun{line.Start, line.End, 1, line.NewLine, !HoldsLineEnding(line)});
}

void GridTableState::MoveLinesTo(Helpers::StringLineGroup& lines) {
  // One array of the exact size: a group grown line by line would leave every smaller array
  // behind in the arena.
  int count = 0;
  for (const LineRun& run : lines_) count += run.Count;
  if (lines.Capacity() == 0 && count > 0)
    lines.StartArray(count, /*processInlines=*/false, nullptr);
  auto text = texts_.begin();
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    while (std::next(text) != texts_.end() && std::next(text)->From <= i) ++text;
    const std::string_view source = text->Text;
    const LineRun run = lines_[i];
    int start = run.Start;
    // Over `ab`, a line feed and `cd` (0 to 4), the scan stops at 2, the slice is 0 to 1 and the
    // next line starts at 3. The scan needs no bound, since `Follows` found an ending before each
    // joined line. A run of one line skips the loop, so a line holding an ending is moved whole.
    for (int k = 1; k < run.Count; ++k) {
      auto ending = static_cast<std::size_t>(start);
      while (source[ending] != '\r' && source[ending] != '\n') ++ending;
      const Helpers::NewLine newLine = EndingAt(source, ending);
      lines.Add(Helpers::StringLine(
          0, 0, 0, newLine,
          Helpers::StringSlice(source, start, static_cast<int>(ending) - 1, newLine)));
      start = static_cast<int>(ending) + Helpers::NewLineExtensions::Length(newLine);
    }
    lines.Add(Helpers::StringLine(0, 0, 0, run.NewLine,
                                  Helpers::StringSlice(source, start, run.End, run.NewLine)));
  }
  ReleaseLines();
}

void GridTableState::ReleaseLines() noexcept {
  // Swapping with an empty vector gives the memory back, which `clear()` need not do.
  std::vector<LineRun>().swap(lines_);
  std::vector<TextRun>().swap(texts_);
}

void GridTableState::AddColumn(int start, int end, std::optional<TableColumnAlign> alignment) {
  ColumnSlice& column = ColumnSlices.emplace_back();
  column.Start = start;
  column.End = end;
  column.Alignment = alignment;
}

void GridTableState::IndexLine(const Helpers::StringSlice& line, int lineStart) {
  codePointStarts_.clear();
  const std::string_view text = line.Text.substr(0, static_cast<std::size_t>(line.End) + 1);
  asciiLineStart_ = -1;
  if (lineStart >= 0 && lineStart <= line.End + 1 &&
      IsAscii(text.substr(static_cast<std::size_t>(lineStart)))) {
    asciiLineStart_ = lineStart;
    return;
  }
  // For `é|` starting at 0 the entries are 0 and 2, then 3 as the end.
  for (int i = lineStart; i <= line.End;) {
    codePointStarts_.push_back(i);
    const auto lead = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
    i +=
        lead < 0x80 ? 1 : Helpers::CharHelper::DecodeUtf8(text, static_cast<std::size_t>(i)).Length;
  }
  codePointStarts_.push_back(line.End + 1);
}

// With entries 0, 2 and 3, offset 1 gives 2 and offset 4 gives 3 + (4 - 2) = 5.
int GridTableState::IndexAt(int offset) const {
  if (asciiLineStart_ >= 0) return asciiLineStart_ + offset;
  const auto count = static_cast<int>(codePointStarts_.size());
  if (offset < 0) return codePointStarts_.front() + offset;
  if (offset < count) return codePointStarts_[static_cast<std::size_t>(offset)];
  return codePointStarts_.back() + (offset - (count - 1));
}

// For a character beyond ASCII this is just its first UTF-8 byte, so compare the result with ASCII
// marks only.
char GridTableState::CharAt(const Helpers::StringSlice& line, int offset) const {
  const int index = IndexAt(offset);
  if (index < 0 || index > line.End || static_cast<std::size_t>(index) >= line.Text.size()) {
    return '\0';
  }
  return line.Text[static_cast<std::size_t>(index)];
}

}  // namespace Zarodor::Extensions::Tables
