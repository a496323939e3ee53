#pragma once

// Brings two HTML fragments to a form in which they compare equal when they differ only in the
// white space that HTML ignores around block-level tags (for example a line end between "<li>"
// and "<p>"). Everything else, white space inside text, code spans and code blocks included, is
// kept byte for byte, so the comparison still tests the rules that produce that white space.

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace ZarodorTests {

namespace NormaliserDetail {

inline bool IsHtmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

inline bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Elements whose start and end tags break the flow: white space next to them carries no meaning.
inline bool IsBlockLevelName(std::string_view name) {
  static constexpr std::string_view kNames[] = {
      "address", "article",  "aside",   "base",     "basefont", "blockquote", "body",
      "caption", "center",   "col",     "colgroup", "dd",       "details",    "dialog",
      "dir",     "div",      "dl",      "dt",       "fieldset", "figcaption", "figure",
      "footer",  "form",     "frame",   "frameset", "h1",       "h2",         "h3",
      "h4",      "h5",       "h6",      "head",     "header",   "hr",         "html",
      "iframe",  "legend",   "li",      "link",     "main",     "menu",       "menuitem",
      "nav",     "noframes", "ol",      "optgroup", "option",   "p",          "param",
      "pre",     "search",   "section", "summary",  "table",    "tbody",      "td",
      "tfoot",   "th",       "thead",   "title",    "tr",       "track",      "ul"};
  return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

struct Token {
  std::string_view Text;
  bool IsTag = false;
  bool IsBlockTag = false;
};

// Length of the markup construct starting at html[i] ('<'), or 0 when the '<' is plain text.
inline size_t MarkupLength(std::string_view html, size_t i) {
  const size_t n = html.size();
  auto findFrom = [&](std::string_view what, size_t from) -> size_t {
    const size_t at = html.find(what, from);
    return at == std::string_view::npos ? 0 : at + what.size() - i;
  };
  if (i + 1 >= n) return 0;
  const char next = html[i + 1];
  if (html.substr(i, 4) == "<!--") return findFrom("-->", i + 4);
  if (next == '!' || next == '?') return findFrom(">", i + 2);
  size_t j = i + 1;
  if (next == '/') ++j;
  if (j >= n || !IsAsciiLetter(html[j])) return 0;
  char quote = 0;
  for (; j < n; ++j) {
    const char c = html[j];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return j + 1 - i;
    }
  }
  return 0;
}

inline std::string TagName(std::string_view tag) {
  size_t j = 1;
  if (j < tag.size() && tag[j] == '/') ++j;
  std::string name;
  while (j < tag.size() && (IsAsciiLetter(tag[j]) || (tag[j] >= '0' && tag[j] <= '9'))) {
    name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(tag[j]))));
    ++j;
  }
  return name;
}

inline std::vector<Token> Tokenise(std::string_view html) {
  std::vector<Token> tokens;
  size_t textStart = 0;
  size_t i = 0;
  while (i < html.size()) {
    if (html[i] != '<') {
      ++i;
      continue;
    }
    const size_t length = MarkupLength(html, i);
    if (length == 0) {
      ++i;
      continue;
    }
    if (i > textStart) tokens.push_back({html.substr(textStart, i - textStart)});
    const std::string_view tag = html.substr(i, length);
    const bool isElement = tag.size() > 1 && tag[1] != '!' && tag[1] != '?';
    tokens.push_back({tag, true, isElement && IsBlockLevelName(TagName(tag))});
    i += length;
    textStart = i;
  }
  if (textStart < html.size()) tokens.push_back({html.substr(textStart)});
  return tokens;
}

}  // namespace NormaliserDetail

// Drops white-space-only text between block-level tags and the white space at either end of a
// text run that touches a block-level tag. Line ends are compared as they are.
inline std::string NormaliseBlockWhitespace(std::string_view html) {
  using namespace NormaliserDetail;
  const std::vector<Token> tokens = Tokenise(html);
  std::string result;
  result.reserve(html.size());
  for (size_t k = 0; k < tokens.size(); ++k) {
    const Token& token = tokens[k];
    if (token.IsTag) {
      result.append(token.Text);
      continue;
    }
    // Text at the very start or end of the fragment touches the fragment's boundary, which
    // behaves like a block boundary.
    const bool blockBefore = k == 0 || tokens[k - 1].IsBlockTag;
    const bool blockAfter = k + 1 == tokens.size() || tokens[k + 1].IsBlockTag;
    std::string_view text = token.Text;
    if (blockBefore) {
      while (!text.empty() && IsHtmlSpace(text.front())) text.remove_prefix(1);
    }
    if (blockAfter) {
      while (!text.empty() && IsHtmlSpace(text.back())) text.remove_suffix(1);
    }
    result.append(text);
  }
  return result;
}

}  // namespace ZarodorTests
