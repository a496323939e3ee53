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

  /// Space, tab, line feed, carriage return: what parts the pieces of a link. Other white space
  /// (U+00A0, a form feed) is part of a destination, title or label.
  static constexpr bool IsLinkSpace(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
  }

  /// Moves past the link spaces at the cursor; true when any was skipped.
  template <ICharIterator T>
  static bool SkipLinkSpaces(T& it) {
    if (!IsLinkSpace(it.CurrentChar())) return false;
    while (IsLinkSpace(it.NextChar())) {
    }
    return true;
  }

  // Skips link spaces, counting the line endings skipped; lastNewLine tells the kind of the
  // last ending when the last skipped character belonged to one. True when anything was
  // skipped.
  template <ICharIterator T>
  static bool SkipLinkSpacesAndCountNewLines(T& it, int& countNewLines, NewLine& lastNewLine) {
    countNewLines = 0;
    lastNewLine = NewLine::None;
    bool result = false;
    for (char c = it.CurrentChar(); IsLinkSpace(c); c = it.NextChar()) {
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
      result = true;
    }
    return result;
  }
};

}  // namespace Zarodor::Helpers
