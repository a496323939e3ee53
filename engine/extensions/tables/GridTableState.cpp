#include "engine/extensions/tables/GridTableState.h"

#include <algorithm>
#include <iterator>

#include "engine/helpers/CharHelper.h"
#include "engine/helpers/StringLine.h"

namespace Zarodor::Extensions::Tables {

void GridTableState::AddLine(const Helpers::StringSlice& line) {
  if (texts_.empty() || texts_.back().Text.data() != line.Text.data() ||
      texts_.back().Text.size() != line.Text.size()) {
    texts_.push_back(TextRun{lines_.size(), line.Text});
  }
  lines_.push_back(LineRecord{line.Start, line.End, line.NewLine});
}

void GridTableState::MoveLinesTo(Helpers::StringLineGroup& lines) {
  auto run = texts_.begin();
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    while (std::next(run) != texts_.end() && std::next(run)->From <= i) ++run;
    const LineRecord record = lines_[i];
    lines.Add(Helpers::StringLine(
        0, 0, 0, record.NewLine,
        Helpers::StringSlice(run->Text, record.Start, record.End, record.NewLine)));
  }
  ReleaseLines();
}

void GridTableState::ReleaseLines() noexcept {
  std::vector<LineRecord>().swap(lines_);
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
      std::all_of(text.begin() + lineStart, text.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    asciiLineStart_ = lineStart;
    return;
  }
  for (int i = lineStart; i <= line.End;) {
    codePointStarts_.push_back(i);
    const auto lead = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
    i +=
        lead < 0x80 ? 1 : Helpers::CharHelper::DecodeUtf8(text, static_cast<std::size_t>(i)).Length;
  }
  codePointStarts_.push_back(line.End + 1);
}

int GridTableState::IndexAt(int offset) const {
  if (asciiLineStart_ >= 0) return asciiLineStart_ + offset;
  const auto count = static_cast<int>(codePointStarts_.size());
  if (offset < 0) return codePointStarts_.front() + offset;
  if (offset < count) return codePointStarts_[static_cast<std::size_t>(offset)];
  return codePointStarts_.back() + (offset - (count - 1));
}

char GridTableState::CharAt(const Helpers::StringSlice& line, int offset) const {
  const int index = IndexAt(offset);
  if (index < 0 || index > line.End || static_cast<std::size_t>(index) >= line.Text.size()) {
    return '\0';
  }
  return line.Text[static_cast<std::size_t>(index)];
}

}  // namespace Zarodor::Extensions::Tables
