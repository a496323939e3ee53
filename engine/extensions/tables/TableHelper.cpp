/*
 * Reads the column markers of a separator line and trims or tests cell text. The two text helpers
 * work on ASCII bytes directly and fall back to the slice's own methods once a byte beyond ASCII
 * decides the result.
 */
#include "engine/extensions/tables/TableHelper.h"

#include <algorithm>
#include <cstddef>

#include "engine/helpers/CharHelper.h"

namespace Zarodor::Extensions::Tables {

bool TableHelper::ParseColumnHeaderDetect(Helpers::StringSlice& slice, char& delimiterChar,
                                          std::optional<TableColumnAlign>& alignment,
                                          int& delimiterCount) {
  alignment.reset();
  delimiterCount = 0;
  slice.TrimStart();
  const bool left = slice.CurrentChar() == ':';
  if (left) slice.NextChar();
  slice.TrimStart();

  // The character found goes back through the reference, so a caller passing the same variable for
  // the next column accepts only that character there.
  if (delimiterChar == '\0') {
    const char c = slice.CurrentChar();
    if (c != '=' && c != '-') return false;
    delimiterChar = c;
  }
  delimiterCount = slice.CountAndSkipChar(delimiterChar);
  // On failure the slice stays past what was read and the alignment stays absent.
  if (delimiterCount == 0) return false;

  slice.TrimStart();
  const bool right = slice.CurrentChar() == ':';
  if (right) slice.NextChar();
  slice.TrimStart();

  // Both colons are tested first, since either one alone means a side: ":---:" gives Center with a
  // count of 3, "---:" gives Right.
  if (left && right) {
    alignment = TableColumnAlign::Center;
  } else if (right) {
    alignment = TableColumnAlign::Right;
  } else if (left) {
    alignment = TableColumnAlign::Left;
  }
  return true;
}

void TableHelper::TrimEnd(Helpers::StringSlice& slice) {
  const auto at = [&slice](int index) {
    return static_cast<unsigned char>(slice.Text[static_cast<std::size_t>(index)]);
  };
  if (slice.Start >= 0 && slice.End < static_cast<int>(slice.Text.size())) {
    while (slice.End >= slice.Start && at(slice.End) < 0x80 &&
           Helpers::CharHelper::IsWhitespace(static_cast<char>(at(slice.End)))) {
      --slice.End;
    }
    // The loop stopped at an empty slice or an ASCII character that is not white space: nothing is
    // left to trim.
    if (slice.End < slice.Start || at(slice.End) < 0x80) return;
  }
  slice.TrimEnd();  // a character beyond ASCII may be white space
}

bool TableHelper::IsEmptyOrWhitespace(const Helpers::StringSlice& slice) {
  const int stop = slice.LastReadable();
  for (int i = std::max(int{slice.Start}, 0); i <= stop; ++i) {
    const char c = slice.Text[static_cast<std::size_t>(i)];
    // This byte may belong to a white space character of several bytes, so the decoding test
    // judges the whole slice.
    if (static_cast<unsigned char>(c) >= 0x80) return slice.IsEmptyOrWhitespace();
    if (!Helpers::CharHelper::IsWhitespace(c)) return false;
  }
  return true;
}

}  // namespace Zarodor::Extensions::Tables
