#include "engine/helpers/HtmlHelper.h"

#include <algorithm>

#include "engine/helpers/EntityHelper.h"

namespace Zarodor::Helpers {

namespace {

constexpr bool IsTagNameChar(char c) noexcept {
  return CharHelper::IsAsciiLetterOrDigit(c) || c == '-';
}

constexpr bool IsAttributeNameStart(char c) noexcept {
  return CharHelper::IsAsciiLetter(c) || c == '_' || c == ':';
}

constexpr bool IsAttributeNameChar(char c) noexcept {
  return CharHelper::IsAsciiLetterOrDigit(c) || c == '_' || c == '.' || c == ':' || c == '-';
}

// Space, tab, line feed, carriage return: the only characters that part the pieces of a tag.
// Other white space (a form feed, U+00A0) is not a separator.
constexpr bool IsTagSpace(char c) noexcept {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The characters that end an unquoted attribute value ('\0' being the end of input).
constexpr bool EndsUnquotedValue(char c) noexcept {
  return IsTagSpace(c) || c == '"' || c == '\'' || c == '=' || c == '<' || c == '>' || c == '`' ||
         c == '\0';
}

// A slice read by index: the character at an index, '\0' past the slice's end, as the slice's
// cursor steps would read it.
class SliceCursor {
 public:
  explicit SliceCursor(const StringSlice& text) noexcept
      : data_(text.Text.data()), last_(text.LastReadable()), end_(text.End) {}

  char At(int index) const noexcept { return index <= last_ ? data_[index] : '\0'; }
  // The index of the first `quote` or '\0' from `index` on, or one past the last character.
  int FindQuoteEnd(int index, char quote) const noexcept {
    for (; index <= last_; ++index) {
      const char c = data_[index];
      if (c == quote || c == '\0') break;
    }
    return index;
  }
  // The cursor position for an index the scan reached: never past the slice's end.
  int Clamp(int index) const noexcept { return std::min(index, end_ + 1); }

 private:
  const char* data_;
  int last_;
  int end_;
};

// Moves index `i` past the tag spaces there; true when any was skipped.
bool SkipTagSpaces(const SliceCursor& cursor, int& i) noexcept {
  const int start = i;
  while (IsTagSpace(cursor.At(i))) ++i;
  return i != start;
}

}  // namespace

bool HtmlHelper::SkipPast(StringSlice& text, std::string_view end) noexcept {
  const std::size_t found = Rest(text).find(end);
  if (found == std::string_view::npos) return false;
  MoveTo(text, static_cast<std::size_t>(text.Start) + found + end.size());
  return true;
}

bool HtmlHelper::TryParseHtmlTag(StringSlice& text, std::string_view& htmlTag) {
  htmlTag = {};
  const int start = text.Start;
  if (text.CurrentChar() != '<') return false;
  bool parsed;
  switch (text.NextChar()) {
    case '!':
      switch (text.NextChar()) {
        case '-':
          parsed = TryParseHtmlTagHtmlComment(text);
          break;
        case '[':
          parsed = TryParseHtmlTagCData(text);
          break;
        default:
          parsed = TryParseHtmlTagDeclaration(text);
          break;
      }
      break;
    case '/':
      parsed = TryParseHtmlCloseTag(text);
      break;
    case '?':
      parsed = TryParseHtmlTagProcessingInstruction(text);
      break;
    default:
      parsed = TryParseHtmlTagOpenTag(text);
      break;
  }
  if (!parsed) return false;
  htmlTag = text.Text.substr(static_cast<std::size_t>(start),
                             static_cast<std::size_t>(text.Start - start));
  return true;
}

bool HtmlHelper::TryParseHtmlTagOpenTag(StringSlice& text) {
  // Read by index rather than through the slice's cursor: a tag is scanned character by
  // character, and the cursor is set once, where stepping it would have left it.
  const SliceCursor cursor(text);
  int i = text.Start;
  const auto finish = [&](bool parsed) {
    text.Start = cursor.Clamp(i);
    return parsed;
  };
  if (!CharHelper::IsAsciiLetter(cursor.At(i))) return false;
  do {
    ++i;
  } while (IsTagNameChar(cursor.At(i)));

  // "=" may only follow an attribute name.
  bool afterName = false;
  for (;;) {
    const bool skippedWhitespace = SkipTagSpaces(cursor, i);
    char c = cursor.At(i);
    if (c == '\0') return finish(false);
    if (c == '/') {
      ++i;
      if (cursor.At(i) != '>') return finish(false);
      ++i;
      return finish(true);
    }
    if (c == '>') {
      ++i;
      return finish(true);
    }
    if (c == '=') {
      if (!afterName) return finish(false);
      afterName = false;
      ++i;
      SkipTagSpaces(cursor, i);
      c = cursor.At(i);
      if (c == '"' || c == '\'') {
        // Anything up to the same quote, line endings included; '\0' ends the input.
        const int valueStart = ++i;
        i = cursor.FindQuoteEnd(i, c);
        if (cursor.At(i) != c) {
          i = valueStart;
          return finish(false);
        }
        ++i;
        continue;
      }
      if (EndsUnquotedValue(c)) return finish(false);
      do {
        ++i;
      } while (!EndsUnquotedValue(cursor.At(i)));
      continue;
    }
    // An attribute name, which must be separated from what precedes it.
    if (!skippedWhitespace || !IsAttributeNameStart(c)) return finish(false);
    do {
      ++i;
    } while (IsAttributeNameChar(cursor.At(i)));
    afterName = true;
  }
}

bool HtmlHelper::TryParseHtmlCloseTag(StringSlice& text) {
  const SliceCursor cursor(text);
  int i = text.Start;
  const auto finish = [&](bool parsed) {
    text.Start = cursor.Clamp(i);
    return parsed;
  };
  if (cursor.At(i) != '/') return false;
  ++i;
  if (!CharHelper::IsAsciiLetter(cursor.At(i))) return finish(false);
  do {
    ++i;
  } while (IsTagNameChar(cursor.At(i)));
  SkipTagSpaces(cursor, i);
  if (cursor.At(i) != '>') return finish(false);
  ++i;
  return finish(true);
}

bool HtmlHelper::TryParseHtmlTagHtmlComment(StringSlice& text) {
  if (text.CurrentChar() != '-' || text.NextChar() != '-') return false;
  // After "<!--": "<!-->" and "<!--->" are complete comments.
  const char c = text.NextChar();
  if (c == '>') {
    text.NextChar();
    return true;
  }
  if (c == '-' && text.PeekChar(1) == '>') {
    text.NextChar();
    text.NextChar();
    return true;
  }
  return SkipPast(text, "-->");
}

bool HtmlHelper::TryParseHtmlTagCData(StringSlice& text) {
  constexpr std::string_view opening = "[CDATA[";
  if (!Rest(text).starts_with(opening)) return false;
  MoveTo(text, static_cast<std::size_t>(text.Start) + opening.size());
  return SkipPast(text, "]]>");
}

bool HtmlHelper::TryParseHtmlTagDeclaration(StringSlice& text) {
  // A letter of either case, then anything up to the first '>'.
  if (!CharHelper::IsAsciiLetter(text.CurrentChar())) return false;
  return SkipPast(text, ">");
}

bool HtmlHelper::TryParseHtmlTagProcessingInstruction(StringSlice& text) {
  if (text.CurrentChar() != '?') return false;
  // The "?" of "<?" cannot close it.
  text.NextChar();
  return SkipPast(text, "?>");
}

std::string_view HtmlHelper::Unescape(std::string_view text, std::string& storage,
                                      bool removeBackSlash) {
  if (text.empty()) return std::string_view("");
  bool changed = false;
  std::size_t copied = 0;  // text before this index is in storage once changed
  std::size_t search = 0;
  auto replace = [&](std::size_t from, std::size_t resume, std::string_view replacement) {
    if (!changed) {
      storage.clear();
      changed = true;
    }
    storage.append(text.substr(copied, from - copied));
    storage.append(replacement);
    copied = resume;
  };

  for (;;) {
    // A plain loop: find_first_of with a short set calls memchr once per character.
    std::size_t index = search;
    while (index < text.size() && text[index] != '&' && (!removeBackSlash || text[index] != '\\'))
      ++index;
    if (index >= text.size()) break;
    if (text[index] == '\\') {
      // A backslash at the very end stays.
      if (index + 1 == text.size()) break;
      const Utf8Char next = CharHelper::DecodeUtf8(text, index + 1);
      if (CharHelper::IsEscapableSymbol(next.CodePoint)) {
        // The backslash is dropped; the escaped character is copied as it is and cannot start
        // another escape or reference.
        replace(index, index + 1, {});
        search = index + 1 + static_cast<std::size_t>(next.Length);
      } else {
        search = index + 1;
      }
      continue;
    }

    int numericEntity;
    int nameStart;
    int nameLength;
    const StringSlice rest(text, static_cast<int>(index), static_cast<int>(text.size()) - 1);
    const int length = ScanEntity(rest, numericEntity, nameStart, nameLength);
    if (length == 0) {
      search = index + 1;
      continue;
    }
    const std::size_t end = index + static_cast<std::size_t>(length);
    if (nameLength > 0) {
      const std::string_view decoded = EntityHelper::DecodeEntity(
          text.substr(static_cast<std::size_t>(nameStart), static_cast<std::size_t>(nameLength)));
      // An unknown name stays as it is written.
      if (decoded.data() != nullptr) replace(index, end, decoded);
    } else {
      replace(index, end, EntityHelper::DecodeEntity(numericEntity));
    }
    search = end;
  }

  if (!changed) return text;
  storage.append(text.substr(copied));
  return storage;
}

std::string HtmlHelper::Unescape(std::string_view text, bool removeBackSlash) {
  std::string storage;
  const std::string_view result = Unescape(text, storage, removeBackSlash);
  if (result.data() == storage.data()) return storage;
  return std::string(result);
}

}  // namespace Zarodor::Helpers
