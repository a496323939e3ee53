#include "engine/extensions/tables/TableHelper.h"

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

  if (delimiterChar == '\0') {
    const char c = slice.CurrentChar();
    if (c != '=' && c != '-') return false;
    delimiterChar = c;
  }
  delimiterCount = slice.CountAndSkipChar(delimiterChar);
  if (delimiterCount == 0) return false;

  slice.TrimStart();
  const bool right = slice.CurrentChar() == ':';
  if (right) slice.NextChar();
  slice.TrimStart();

  if (left && right) {
    alignment = TableColumnAlign::Center;
  } else if (right) {
    alignment = TableColumnAlign::Right;
  } else if (left) {
    alignment = TableColumnAlign::Left;
  }
  return true;
}

}  // namespace Zarodor::Extensions::Tables
