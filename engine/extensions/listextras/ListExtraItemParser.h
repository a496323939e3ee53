#pragma once

#include "engine/parsers/OrderedListItemParser.h"

namespace Zarodor::Extensions::ListExtras {

/// Ordered list markers of one letter ("a.", "B)") or of a roman numeral of i, v and x in one
/// case ("iv.", "XII)").
class ListExtraItemParser : public Parsers::OrderedListItemParser {
 public:
  /// The 52 letters, 'A', 'a', 'B', 'b', ... 'Z', 'z'.
  ListExtraItemParser();

  /// A roman numeral when no list or a roman list is being continued, else one letter; then
  /// '.' or ')'. A numeral worth more than 999,999,999 (the longest decimal number an ordered
  /// list takes) is no marker. A marker that would open a list inside an open paragraph is one
  /// only when it stands for 1. One upper-case letter and '.' needs two spaces or a tab after
  /// it, so that a name's initial ("A. Smith") stays text.
  bool TryParse(Parsers::BlockProcessor& state, char pendingBulletType,
                Parsers::ListInfo& result) override;

 private:
  /// Whether `c` is one of `OrderedDelimiters` (never the end of the line).
  bool IsOrderedDelimiter(char c) const noexcept {
    if (c == '\0') return false;
    for (const char delimiter : OrderedDelimiters) {
      if (delimiter == c) return true;
    }
    return false;
  }
  /// Whether the marker just read, from `markerStart` to the cursor, is a name's initial: one
  /// upper-case letter and '.' ("G. Clark") not followed by two spaces or a tab.
  static bool IsInitial(const Parsers::BlockProcessor& state, int markerStart,
                        char delimiter) noexcept;
  /// Whether a list opened on this line would interrupt an open paragraph.
  static bool InterruptsParagraph(const Parsers::BlockProcessor& state) noexcept;
  static bool TryParseRoman(Parsers::BlockProcessor& state, Parsers::ListInfo& result);
  static void ParseLetter(Parsers::BlockProcessor& state, Parsers::ListInfo& result);
};

}  // namespace Zarodor::Extensions::ListExtras
