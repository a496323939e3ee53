#include "engine/helpers/HtmlHelper.h"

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

// Space, tab, line feed, form feed, carriage return.
constexpr bool IsAsciiTagSpace(char c) noexcept {
  return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

// The characters that end an unquoted attribute value ('\0' being the end of input).
constexpr bool EndsUnquotedValue(char c) noexcept {
  return IsAsciiTagSpace(c) || c == '"' || c == '\'' || c == '=' || c == '<' || c == '>' ||
         c == '`' || c == '\0';
}

// Skips white space; true when any was skipped.
bool SkipWhitespace(StringSlice& text) noexcept {
  const int start = text.Start;
  text.TrimStart();
  return text.Start != start;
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
  char c = text.CurrentChar();
  if (!CharHelper::IsAsciiLetter(c)) return false;
  do {
    c = text.NextChar();
  } while (IsTagNameChar(c));

  // "=" may only follow an attribute name.
  bool afterName = false;
  for (;;) {
    const bool skippedWhitespace = SkipWhitespace(text);
    c = text.CurrentChar();
    if (c == '\0') return false;
    if (c == '/') {
      if (text.NextChar() != '>') return false;
      text.NextChar();
      return true;
    }
    if (c == '>') {
      text.NextChar();
      return true;
    }
    if (c == '=') {
      if (!afterName) return false;
      afterName = false;
      text.NextChar();
      SkipWhitespace(text);
      c = text.CurrentChar();
      if (c == '"' || c == '\'') {
        // Anything up to the same quote, line endings included; '\0' ends the input.
        const char stops[] = {c, '\0'};
        text.NextChar();
        const std::size_t found = Rest(text).find_first_of(std::string_view(stops, 2));
        if (found == std::string_view::npos || Rest(text)[found] != c) return false;
        MoveTo(text, static_cast<std::size_t>(text.Start) + found + 1);
        continue;
      }
      if (EndsUnquotedValue(c)) return false;
      do {
        c = text.NextChar();
      } while (!EndsUnquotedValue(c));
      continue;
    }
    // An attribute name, which must be separated from what precedes it.
    if (!skippedWhitespace || !IsAttributeNameStart(c)) return false;
    do {
      c = text.NextChar();
    } while (IsAttributeNameChar(c));
    afterName = true;
  }
}

bool HtmlHelper::TryParseHtmlCloseTag(StringSlice& text) {
  if (text.CurrentChar() != '/') return false;
  char c = text.NextChar();
  if (!CharHelper::IsAsciiLetter(c)) return false;
  do {
    c = text.NextChar();
  } while (IsTagNameChar(c));
  while (IsAsciiTagSpace(c)) c = text.NextChar();
  if (c != '>') return false;
  text.NextChar();
  return true;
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
  char c = text.CurrentChar();
  if (c < 'A' || c > 'Z') return false;
  do {
    c = text.NextChar();
  } while (c >= 'A' && c <= 'Z');
  if (CharHelper::WhitespaceLengthAt(Rest(text), 0) == 0) return false;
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
