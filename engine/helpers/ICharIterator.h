#pragma once

// The cursor contract shared by StringSlice and StringLineGroup::Iterator, so that each grammar
// scanner is written once as a template and costs no virtual call per character.

#include <concepts>

#include "engine/helpers/CharHelper.h"
#include "engine/helpers/NewLine.h"

namespace Zarodor::Helpers {

// Start and End are readable data members (global byte indexes, End inclusive); CurrentChar()
// is '\0' at the end; NextChar() moves on and returns the new current character; PeekChar(n)
// looks n characters ahead without moving; TrimStart() skips white space and returns true when
// the cursor reached the end.
template <class T>
concept ICharIterator = requires(T& it, const T& constIt, int n) {
  { constIt.Start } -> std::convertible_to<int>;
  { constIt.End } -> std::convertible_to<int>;
  { constIt.CurrentChar() } -> std::same_as<char>;
  { constIt.IsEmpty() } -> std::same_as<bool>;
  { it.NextChar() } -> std::same_as<char>;
  { it.PeekChar(n) } -> std::same_as<char>;
  { it.TrimStart() } -> std::same_as<bool>;
};

struct CharIteratorHelper {
  CharIteratorHelper() = delete;

  // The byte length of the white-space code point at the cursor (0 when it is not white space).
  template <ICharIterator T>
  static int WhitespaceLengthAtCursor(T& it) {
    char c = it.CurrentChar();
    auto lead = static_cast<unsigned char>(c);
    if (lead < 0x80) return CharHelper::IsWhitespace(c) ? 1 : 0;
    if (lead != 0xC2 && (lead < 0xE1 || lead > 0xE3)) return 0;
    char bytes[3] = {c, it.PeekChar(1), lead == 0xC2 ? '\0' : it.PeekChar(2)};
    return CharHelper::RareWhitespaceLength(std::string_view(bytes, lead == 0xC2 ? 2 : 3));
  }

  // Skips white space, counting the line endings skipped; lastNewLine tells the kind of the
  // last ending when the last skipped character belonged to one. True when anything was
  // skipped.
  template <ICharIterator T>
  static bool TrimStartAndCountNewLines(T& it, int& countNewLines, NewLine& lastNewLine) {
    countNewLines = 0;
    lastNewLine = NewLine::None;
    bool result = false;
    for (;;) {
      int length = WhitespaceLengthAtCursor(it);
      if (length == 0) break;
      char c = it.CurrentChar();
      if (c == '\r' && it.PeekChar(1) == '\n') {
        lastNewLine = NewLine::CarriageReturnLineFeed;
        it.NextChar();
        ++countNewLines;
      } else if (c == '\n') {
        lastNewLine = NewLine::LineFeed;
        ++countNewLines;
      } else if (c == '\r') {
        lastNewLine = NewLine::CarriageReturn;
        ++countNewLines;
      } else {
        lastNewLine = NewLine::None;
      }
      for (int i = 0; i < length; ++i) it.NextChar();
      result = true;
    }
    return result;
  }
};

}  // namespace Zarodor::Helpers
