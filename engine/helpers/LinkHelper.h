#pragma once

// The link grammar shared by the inline link parser, the paragraph parser's reference
// definitions and several extensions: destinations, titles, labels, the parenthesised tail of an
// inline link and whole reference definitions; plus autolinks, bare-URL domains and heading
// identifiers.
//
// Every scanner is a template over the cursor contract (`StringSlice` for inline text,
// `StringLineGroup::Iterator` for the lines of a paragraph, where line endings arrive as
// characters), so each exists once and costs no virtual call per character. The cursor is taken
// by reference and moved as the scan goes; '\0' always ends a scan. After a failure the cursor
// position is meaningless: callers scan a copy or restore it. Only spaces, tabs and line endings
// part the pieces of a link; other white space (U+00A0, U+3000, a form feed) is text.
//
// Spans are in the cursor's own coordinates (its `Start` values: an index into the slice's text,
// or a position in the line group's joined text); zero-length spans are the canonical empty span
// (0, -1). Results that need escapes removed or white space normalised are built on a stack
// buffer and copied once into the caller's std::string (whose capacity a caller may reuse).

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/helpers/CharHelper.h"
#include "engine/helpers/HtmlHelper.h"
#include "engine/helpers/ICharIterator.h"
#include "engine/helpers/NewLine.h"
#include "engine/helpers/StringSlice.h"
#include "engine/helpers/ValueStringBuilder.h"
#include "engine/syntax/SourceSpan.h"

namespace Zarodor::Helpers {

// The round-trip pieces of an inline link tail besides its plain results.
struct InlineLinkTrivia {
  // White space between "(" and the destination.
  Syntax::SourceSpan TriviaBeforeUrl;
  // White space between the destination and the title (or the closing ")").
  Syntax::SourceSpan TriviaAfterUrl;
  // White space between the title and the closing ")"; empty without a title.
  Syntax::SourceSpan TriviaAfterTitle;
  // The destination as written, escapes kept, without its angle brackets.
  Syntax::SourceSpan RawUrl;
  // The title as written, escapes kept, without its enclosing characters.
  Syntax::SourceSpan RawTitle;
  // '"', '\'' or '('; '\0' without a title.
  char TitleEnclosingCharacter = '\0';
  bool UrlHasPointyBrackets = false;
};

// The round-trip pieces of a link reference definition besides its plain results.
struct LinkReferenceDefinitionTrivia {
  // White space before the "[" of the label.
  Syntax::SourceSpan TriviaBeforeLabel;
  // Everything between the label's brackets, white space included.
  Syntax::SourceSpan LabelWithTrivia;
  // White space between ":" and the destination.
  Syntax::SourceSpan TriviaBeforeUrl;
  // The destination as written, escapes kept, without its angle brackets.
  Syntax::SourceSpan RawUrl;
  bool UrlHasPointyBrackets = false;
  // The text between the destination and the title; without a title, up to the last line
  // ending skipped after the destination (that ending excluded).
  Syntax::SourceSpan TriviaBeforeTitle;
  // The title as written, escapes kept, without its enclosing characters.
  Syntax::SourceSpan RawTitle;
  // '"', '\'' or '('; '\0' without a title.
  char TitleEnclosingCharacter = '\0';
  // Spaces and tabs after the title, up to its line's ending.
  Syntax::SourceSpan TriviaAfterTitle;
  // After a title, the ending of the title's line (None at the end of the text); without one,
  // the ending that closed the white space after the destination (None when spaces or tabs
  // followed it).
  Zarodor::Helpers::NewLine NewLine = Zarodor::Helpers::NewLine::None;
};

class LinkHelper {
 public:
  LinkHelper() = delete;

  // Labels longer than this many characters (code points, after white-space normalisation)
  // are refused.
  static constexpr int MaxLabelLength = 999;

  /// The ASCII (lower-case, punycode) form of a host name by UTS #46, non-transitional, with the
  /// bidi check; false, `ascii` unspecified, when the mapping rejects the name or it is empty.
  static bool TryHostToAscii(std::string_view host, std::string& ascii);

  // --- Destinations ----------------------------------------------------------------------------

  // A link destination: "<...>" (possibly empty, no line ending inside) or a bare run with
  // balanced parentheses (possibly empty). Backslash escapes of ASCII punctuation are removed;
  // character references are left for the caller to decode, an escaped "&" written as "&amp;"
  // and an escaped "#" or ";" that would go on a reference as "&#35;" or "&#59;" (titles alike).
  // In autolink mode (bare URLs) backslashes are ordinary characters and the scan also stops
  // before "<", before a character reference and before trailing punctuation.
  template <ICharIterator T>
  static bool TryParseUrl(T& text, std::string& link, bool& hasPointyBrackets,
                          bool isAutolink = false);
  template <ICharIterator T>
  static bool TryParseUrlTrivia(T& text, std::string& link, bool& hasPointyBrackets,
                                bool isAutolink = false) {
    return TryParseUrl(text, link, hasPointyBrackets, isAutolink);
  }

  // --- Titles ----------------------------------------------------------------------------------

  // A title in double quotes, apostrophes or parentheses (holding no unescaped "("); it may
  // span lines but holds no blank line. `enclosingCharacter` receives the opening character.
  template <ICharIterator T>
  static bool TryParseTitle(T& text, std::string& title, char& enclosingCharacter);
  template <ICharIterator T>
  static bool TryParseTitle(T& text, std::string& title) {
    char enclosingCharacter;
    return TryParseTitle(text, title, enclosingCharacter);
  }
  template <ICharIterator T>
  static bool TryParseTitleTrivia(T& text, std::string& title, char& enclosingCharacter) {
    return TryParseTitle(text, title, enclosingCharacter);
  }

  // --- Labels ----------------------------------------------------------------------------------

  // A label in brackets, runs of spaces, tabs and line endings normalised (each becomes one
  // space, none at either end). Backslashes are kept; one before "[", "]" or a backslash makes
  // that character ordinary. Without `allowEmpty` a label of nothing but those fails.
  // `labelSpan` runs from the first to the last collected character.
  template <ICharIterator T>
  static bool TryParseLabel(T& lines, bool allowEmpty, std::string& label,
                            Syntax::SourceSpan& labelSpan);
  template <ICharIterator T>
  static bool TryParseLabel(T& lines, std::string& label, Syntax::SourceSpan& labelSpan) {
    return TryParseLabel(lines, false, label, labelSpan);
  }
  template <ICharIterator T>
  static bool TryParseLabel(T& lines, std::string& label) {
    Syntax::SourceSpan labelSpan;
    return TryParseLabel(lines, false, label, labelSpan);
  }
  template <ICharIterator T>
  static bool TryParseLabelTrivia(T& lines, bool allowEmpty, std::string& label,
                                  Syntax::SourceSpan& labelSpan) {
    return TryParseLabel(lines, allowEmpty, label, labelSpan);
  }
  template <ICharIterator T>
  static bool TryParseLabelTrivia(T& lines, std::string& label, Syntax::SourceSpan& labelSpan) {
    return TryParseLabel(lines, false, label, labelSpan);
  }

  // --- Inline link tail ------------------------------------------------------------------------

  // The "(destination title)" after a link's closing bracket, the cursor on "(". `title` is
  // left empty (nullopt) when there is none. `linkSpan` covers the destination as written
  // (angle brackets included), `titleSpan` the title with its enclosing characters.
  template <ICharIterator T>
  static bool TryParseInlineLink(T& text, std::string& link, std::optional<std::string>& title,
                                 Syntax::SourceSpan& linkSpan, Syntax::SourceSpan& titleSpan);
  template <ICharIterator T>
  static bool TryParseInlineLink(T& text, std::string& link, std::optional<std::string>& title) {
    Syntax::SourceSpan linkSpan, titleSpan;
    return TryParseInlineLink(text, link, title, linkSpan, titleSpan);
  }
  // The same scan; without a title, `title` holds the empty string rather than nullopt.
  template <ICharIterator T>
  static bool TryParseInlineLinkTrivia(T& text, std::string& link,
                                       std::optional<std::string>& title,
                                       Syntax::SourceSpan& linkSpan, Syntax::SourceSpan& titleSpan,
                                       InlineLinkTrivia& trivia);

  // --- Reference definitions -------------------------------------------------------------------

  // One definition: a label, ":", a destination and an optional title, the title's line holding
  // nothing else. On success the cursor stands on the line ending that ends the definition (or
  // at the end, or at the start of the line after the destination when a title was dropped).
  // `title` is nullopt when there is none; on failure every result is cleared.
  template <ICharIterator T>
  static bool TryParseLinkReferenceDefinition(T& text, std::string& label, std::string& url,
                                              std::optional<std::string>& title,
                                              Syntax::SourceSpan& labelSpan,
                                              Syntax::SourceSpan& urlSpan,
                                              Syntax::SourceSpan& titleSpan) {
    LinkReferenceDefinitionTrivia* noTrivia = nullptr;
    return ParseLinkReferenceDefinition(text, label, url, title, labelSpan, urlSpan, titleSpan,
                                        noTrivia);
  }
  // The same, first skipping white space before the label, with the round-trip pieces.
  template <ICharIterator T>
  static bool TryParseLinkReferenceDefinitionTrivia(T& text, std::string& label, std::string& url,
                                                    std::optional<std::string>& title,
                                                    Syntax::SourceSpan& labelSpan,
                                                    Syntax::SourceSpan& urlSpan,
                                                    Syntax::SourceSpan& titleSpan,
                                                    LinkReferenceDefinitionTrivia& trivia) {
    trivia = LinkReferenceDefinitionTrivia{};
    int start = text.Start;
    text.TrimStart();
    trivia.TriviaBeforeLabel = MakeSpan(start, text.Start);
    LinkReferenceDefinitionTrivia* withTrivia = &trivia;
    return ParseLinkReferenceDefinition(text, label, url, title, labelSpan, urlSpan, titleSpan,
                                        withTrivia);
  }

  // --- Autolinks, domains, identifiers ---------------------------------------------------------

  // An autolink at the cursor's "<": an absolute URI (scheme of 2 to 32 characters, ":", no
  // white space, "<" or control characters) or an e-mail address. `link` views the slice's
  // text: the URI as written, or the bare address. On success the cursor stands after ">".
  static bool TryParseAutolink(StringSlice& text, std::string_view& link, bool& isEmail);

  // Whether the domain of a bare URL, starting at `domainStart` in `link`, is acceptable: no
  // empty segment, a period unless `allowDomainWithoutPeriod`, no "_" in the last two segments.
  // The domain ends at "#", "/", ":", "?" or the end of the text.
  static bool IsValidDomain(std::string_view link, int domainStart,
                            bool allowDomainWithoutPeriod = false);

  // The identifier of a heading text: lower-case letters and digits with "-", "." and "_"
  // between words; leading non-letters dropped unless `keepLeadingDigits` and the text starts
  // with a letter or digit. `allowOnlyAscii` folds characters to ASCII and drops the rest.
  static std::string Urilize(std::string_view headingText, bool allowOnlyAscii,
                             bool keepLeadingDigits = false);

  // The GitHub-style identifier: letters, digits, "-" and "_" in lower case, spaces as "-",
  // everything else dropped, nothing collapsed or trimmed.
  static std::string UrilizeAsGfm(std::string_view headingText);

  // A character that an address in autolink mode leaves out when it ends the address.
  static constexpr bool IsAutolinkTrailingPunctuation(char c) noexcept {
    switch (c) {
      case '?':
      case '!':
      case '.':
      case ',':
      case ':':
      case '*':
      case '_':
      case '~':
        return true;
      default:
        return false;
    }
  }

 private:
  enum class QuickLabel { Parsed, Refused, Undecided };

  // A byte that a label keeps as it is: no bracket, backslash, NUL, space, tab or line ending.
  static constexpr bool IsPlainLabelByte(char c) noexcept {
    return c != '[' && c != ']' && c != '\\' && c != '\0' && !CharIteratorHelper::IsLinkSpace(c);
  }

  // The usual label, plain bytes and single spaces between them, read straight from the text
  // (it needs no normalising); Undecided leaves every other label to the full scan.
  static QuickLabel TryParsePlainLabel(StringSlice& slice, std::string& label,
                                       Syntax::SourceSpan& labelSpan);

  // A bare destination without escapes, read straight from the text: whether it
  // parsed, or nothing when the full scan must decide.
  static std::optional<bool> TryParsePlainUrl(StringSlice& text, std::string& link);

  // A title on one line without escapes, read straight from the text (the cursor on its
  // opening character): whether it parsed, or nothing when the full scan must decide.
  static std::optional<bool> TryParsePlainTitle(StringSlice& text, char closingCharacter,
                                                std::string& title);

  // [start, endExclusive) as a span; the canonical empty span when it holds nothing.
  static constexpr Syntax::SourceSpan MakeSpan(int start, int endExclusive) noexcept {
    return endExclusive > start ? Syntax::SourceSpan(start, endExclusive - 1)
                                : Syntax::SourceSpan::Empty();
  }

  // A C1 control character (U+0080-U+009F, two bytes in UTF-8) at the cursor.
  template <ICharIterator T>
  static bool IsC1ControlAtCursor(T& text) {
    return static_cast<unsigned char>(text.CurrentChar()) == 0xC2 &&
           (static_cast<unsigned char>(text.PeekChar(1)) & 0xE0) == 0x80;
  }

  // Whether a URL ends after the character at the cursor (autolink mode's trailing
  // punctuation): the end, a space, a tab, a control character or "<" follows.
  template <ICharIterator T>
  static bool IsUrlEndAfterCursor(T& text) {
    char next = text.PeekChar(1);
    if (next == '\0' || next == ' ' || next == '<' || CharHelper::IsControl(next)) return true;
    return static_cast<unsigned char>(next) == 0xC2 &&
           (static_cast<unsigned char>(text.PeekChar(2)) & 0xE0) == 0x80;
  }

  static constexpr bool IsTitleStart(char c) noexcept { return c == '"' || c == '\'' || c == '('; }

  // The character after a backslash in a destination or title: ASCII punctuation stands for
  // itself, anything else keeps the backslash. An escaped "&" is written as the reference
  // "&amp;": the link parser decodes character references in these results afterwards, and the
  // escape must keep the "&" from starting one ("\&copy;" is those six characters). For the
  // same reason an escaped "#" right after a "&", or ";" after what may have begun a reference,
  // is written as "&#35;" or "&#59;": the escape ends the reference ("&amp\;" and "&\#3;" stay
  // as written).
  static void AppendEscaped(ValueStringBuilder& builder, char c) {
    if (c == '&') {
      builder.Append(std::string_view("&amp;"));
      return;
    }
    const std::string_view collected = builder.AsView();
    if (c == '#' && collected.ends_with('&')) {
      builder.Append(std::string_view("&#35;"));
      return;
    }
    if (c == ';' && EndsInUnfinishedReference(collected)) {
      builder.Append(std::string_view("&#59;"));
      return;
    }
    if (!CharHelper::IsAsciiPunctuation(c)) builder.Append('\\');
    builder.Append(c);
  }

  // Whether `text` ends in a "&" followed only by the letters, digits and "#" that a character
  // reference holds before its ";". Looks back no further than the longest reference can reach.
  static constexpr bool EndsInUnfinishedReference(std::string_view text) noexcept {
    // The "&" and the longest name.
    constexpr std::size_t LongestUnfinishedReference = 1 + HtmlHelper::LongestEntityName;
    const std::size_t stop =
        text.size() > LongestUnfinishedReference ? text.size() - LongestUnfinishedReference : 0;
    for (std::size_t i = text.size(); i > stop; --i) {
      const char c = text[i - 1];
      if (c == '&') return true;
      if (!CharHelper::IsAsciiLetterOrDigit(c) && c != '#') return false;
    }
    return false;
  }

  // The results of a reference definition, filled as its steps go.
  struct DefinitionResults {
    std::string& Label;
    std::string& Url;
    std::optional<std::string>& Title;
    Syntax::SourceSpan& LabelSpan;
    Syntax::SourceSpan& UrlSpan;
    Syntax::SourceSpan& TitleSpan;
    LinkReferenceDefinitionTrivia* Trivia;

    // Clears every result; false.
    bool Fail() {
      Label.clear();
      Url.clear();
      Title.reset();
      LabelSpan = UrlSpan = TitleSpan = Syntax::SourceSpan::Empty();
      if (Trivia != nullptr) *Trivia = LinkReferenceDefinitionTrivia{};
      return false;
    }
  };

  // The steps of ParseLinkReferenceDefinition, in order.
  // The label and its ":"; the cursor is left after the ":".
  template <ICharIterator T>
  static bool ParseDefinitionLabel(T& text, DefinitionResults& out);
  // The destination; `urlEnd` receives where it ends (exclusive).
  template <ICharIterator T>
  static bool ParseDefinitionUrl(T& text, DefinitionResults& out, int& urlEnd);
  // The title at the cursor; false, nothing set, when none closes.
  template <ICharIterator T>
  static bool ParseDefinitionTitle(T& text, DefinitionResults& out, int urlEnd);
  // Succeeds without the title, the cursor back at `afterUrl`.
  template <ICharIterator T>
  static bool DropDefinitionTitle(T& text, const T& afterUrl, DefinitionResults& out);
  // The end of the title's line, which may hold only spaces and tabs; otherwise the title is
  // dropped when it began on a line of its own, and the definition fails when not.
  template <ICharIterator T>
  static bool EndDefinitionLine(T& text, const T& afterUrl, DefinitionResults& out,
                                int newLineCount);

  template <ICharIterator T>
  static bool ParseLinkReferenceDefinition(T& text, std::string& label, std::string& url,
                                           std::optional<std::string>& title,
                                           Syntax::SourceSpan& labelSpan,
                                           Syntax::SourceSpan& urlSpan,
                                           Syntax::SourceSpan& titleSpan,
                                           LinkReferenceDefinitionTrivia* trivia);

  template <ICharIterator T>
  static bool ParseInlineLink(T& text, std::string& link, std::optional<std::string>& title,
                              Syntax::SourceSpan& linkSpan, Syntax::SourceSpan& titleSpan,
                              InlineLinkTrivia* trivia);
};

// --- Implementation --------------------------------------------------------------------------

template <ICharIterator T>
bool LinkHelper::TryParseUrl(T& text, std::string& link, bool& hasPointyBrackets, bool isAutolink) {
  char buffer[ValueStringBuilder::StackBufferSize];
  ValueStringBuilder builder(buffer);
  hasPointyBrackets = false;
  link.clear();

  char c = text.CurrentChar();
  if (c == '<') {
    bool hasEscape = false;
    for (;;) {
      c = text.NextChar();
      // A line ending or the end can never be part of a bracketed destination, escaped or not.
      if (c == '\0' || c == '\n' || c == '\r') return false;
      if (hasEscape) {
        hasEscape = false;
        AppendEscaped(builder, c);
        continue;
      }
      if (c == '>') {
        text.NextChar();
        hasPointyBrackets = true;
        link.assign(builder.AsView());
        return true;
      }
      if (c == '<') return false;
      if (c == '\\') {
        hasEscape = true;
        continue;
      }
      builder.Append(c);
    }
  }

  if constexpr (std::is_same_v<T, StringSlice>) {
    if (!isAutolink) {
      if (const std::optional<bool> quick = TryParsePlainUrl(text, link)) return *quick;
    }
  }

  bool hasEscape = false;
  int openedParentheses = 0;
  for (;; c = text.NextChar()) {
    // C1 controls are ordinary characters of a destination; only bare URLs end before them.
    if (c == '\0' || c == ' ' || CharHelper::IsControl(c) ||
        (isAutolink && IsC1ControlAtCursor(text))) {
      // A backslash before the end of the destination escapes nothing.
      if (hasEscape) builder.Append('\\');
      break;
    }
    if (isAutolink) {
      if (c == '<') break;
      if (c == '&') {
        int entityValue, entityNameStart, entityNameLength;
        if (HtmlHelper::ScanEntity(text, entityValue, entityNameStart, entityNameLength) > 0) {
          break;
        }
      } else if (IsAutolinkTrailingPunctuation(c) && IsUrlEndAfterCursor(text)) {
        break;
      }
    } else if (hasEscape) {
      hasEscape = false;
      AppendEscaped(builder, c);
      continue;
    } else if (c == '\\') {
      hasEscape = true;
      continue;
    }
    if (c == '(') {
      ++openedParentheses;
    } else if (c == ')') {
      if (--openedParentheses < 0) break;
    }
    builder.Append(c);
  }
  if (openedParentheses > 0) return false;
  link.assign(builder.AsView());
  return true;
}

template <ICharIterator T>
bool LinkHelper::TryParseTitle(T& text, std::string& title, char& enclosingCharacter) {
  title.clear();
  char c = text.CurrentChar();
  if (!IsTitleStart(c)) {
    enclosingCharacter = '\0';
    return false;
  }
  enclosingCharacter = c;
  const char closingCharacter = c == '(' ? ')' : c;
  if constexpr (std::is_same_v<T, StringSlice>) {
    if (const std::optional<bool> quick = TryParsePlainTitle(text, closingCharacter, title)) {
      return *quick;
    }
  }

  char buffer[ValueStringBuilder::StackBufferSize];
  ValueStringBuilder builder(buffer);
  bool hasEscape = false;
  // Whether the current line has held only spaces and tabs so far; never true on the first.
  bool isLineBlank = false;
  for (;;) {
    c = text.NextChar();
    if (c == '\0') return false;
    if (c == '\n' || c == '\r') {
      if (isLineBlank) return false;
      if (hasEscape) {
        hasEscape = false;
        builder.Append('\\');
      }
      builder.Append(c);
      if (c == '\r' && text.PeekChar(1) == '\n') {
        builder.Append(text.NextChar());
      }
      isLineBlank = true;
      continue;
    }
    if (c != ' ' && c != '\t') isLineBlank = false;
    if (hasEscape) {
      hasEscape = false;
      AppendEscaped(builder, c);
      continue;
    }
    if (c == closingCharacter) {
      text.NextChar();
      title.assign(builder.AsView());
      return true;
    }
    // Parentheses nest nowhere in a title: inside "(...)" an unescaped "(" ends the attempt.
    if (c == '(' && closingCharacter == ')') return false;
    if (c == '\\') {
      hasEscape = true;
      continue;
    }
    builder.Append(c);
  }
}

template <ICharIterator T>
bool LinkHelper::TryParseLabel(T& lines, bool allowEmpty, std::string& label,
                               Syntax::SourceSpan& labelSpan) {
  label.clear();
  labelSpan = Syntax::SourceSpan::Empty();
  if (lines.CurrentChar() != '[') return false;
  if constexpr (std::is_same_v<T, StringSlice>) {
    if (const QuickLabel quick = TryParsePlainLabel(lines, label, labelSpan);
        quick != QuickLabel::Undecided) {
      return quick == QuickLabel::Parsed;
    }
  }

  char buffer[ValueStringBuilder::StackBufferSize];
  ValueStringBuilder builder(buffer);
  int characterCount = 0;
  bool hasEscape = false;
  bool pendingSpace = false;
  bool hasCharacters = false;
  int spanStart = -1;
  int spanEnd = -1;
  char c = lines.NextChar();
  // Labels are compared as written: backslashes stay in them, and an escaped bracket or
  // backslash is an ordinary character.
  for (;;) {
    if (c == '\0') return false;
    const bool escaped = hasEscape;
    hasEscape = false;
    if (escaped && (c == '[' || c == ']' || c == '\\')) {
      // collected below
    } else if (c == '[') {
      return false;
    } else if (c == ']') {
      lines.NextChar();
      break;
    } else if (c == '\\') {
      hasEscape = true;
    } else if (CharIteratorHelper::IsLinkSpace(c)) {
      // A run of spaces, tabs and line endings becomes one space, written only when more text
      // follows.
      pendingSpace = hasCharacters;
      CharIteratorHelper::SkipLinkSpaces(lines);
      c = lines.CurrentChar();
      continue;
    }

    if (pendingSpace) {
      pendingSpace = false;
      builder.Append(' ');
      ++characterCount;
    }
    if (!CharHelper::IsUtf8Continuation(c) && ++characterCount > MaxLabelLength) return false;
    if (spanStart < 0) spanStart = lines.Start;
    spanEnd = lines.Start;
    hasCharacters = true;
    builder.Append(c);
    c = lines.NextChar();
  }

  if (!hasCharacters) {
    if (!allowEmpty) return false;
    return true;
  }
  label.assign(builder.AsView());
  labelSpan = Syntax::SourceSpan(spanStart, spanEnd);
  return true;
}

inline LinkHelper::QuickLabel LinkHelper::TryParsePlainLabel(StringSlice& slice, std::string& label,
                                                             Syntax::SourceSpan& labelSpan) {
  const std::string_view text = slice.Text;
  const int first = slice.Start + 1;
  const int end = slice.End;
  int characters = 0;
  int k = first;
  for (;; ++k) {
    if (k > end) return QuickLabel::Refused;  // no closing bracket
    const char c = text[static_cast<std::size_t>(k)];
    if (c == ']') break;
    if (c == '[') return QuickLabel::Refused;
    if (c == ' ') {
      if (k == first || k == end || !IsPlainLabelByte(text[static_cast<std::size_t>(k) + 1])) {
        return QuickLabel::Undecided;
      }
    } else if (!IsPlainLabelByte(c)) {
      return QuickLabel::Undecided;
    }
    if (!CharHelper::IsUtf8Continuation(c)) ++characters;
  }
  if (k == first || characters > MaxLabelLength) return QuickLabel::Undecided;
  label.assign(text.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(k - first)));
  labelSpan = Syntax::SourceSpan(first, k - 1);
  slice.Start = k + 1;
  return QuickLabel::Parsed;
}

namespace LinkHelperDetail {

// How the plain destination scan treats a byte: most go on; a space, U+0000 or an ASCII control
// ends the destination; a backslash sends the destination to the full parse; parentheses
// count.
enum PlainUrlByte : unsigned char {
  kUrlGoesOn,
  kUrlEnds,
  kUrlNeedsFullParse,
  kUrlOpens,
  kUrlCloses
};

constexpr std::array<unsigned char, 256> MakePlainUrlBytes() {
  std::array<unsigned char, 256> bytes{};
  for (int b = 0; b < 0x20; ++b) bytes[static_cast<std::size_t>(b)] = kUrlEnds;
  bytes[' '] = kUrlEnds;
  bytes[0x7F] = kUrlEnds;
  bytes['\\'] = kUrlNeedsFullParse;
  bytes['('] = kUrlOpens;
  bytes[')'] = kUrlCloses;
  return bytes;
}
inline constexpr std::array<unsigned char, 256> kPlainUrlBytes = MakePlainUrlBytes();

}  // namespace LinkHelperDetail

inline std::optional<bool> LinkHelper::TryParsePlainUrl(StringSlice& text, std::string& link) {
  using namespace LinkHelperDetail;
  const std::string_view source = text.Text;
  const int from = text.Start;
  int k = from;
  int openedParentheses = 0;
  for (; k <= text.End; ++k) {
    const unsigned char kind =
        kPlainUrlBytes[static_cast<unsigned char>(source[static_cast<std::size_t>(k)])];
    if (kind == kUrlGoesOn) continue;
    if (kind == kUrlNeedsFullParse) return std::nullopt;
    if (kind == kUrlEnds) break;
    if (kind == kUrlOpens) {
      ++openedParentheses;
    } else if (--openedParentheses < 0) {
      break;
    }
  }
  if (openedParentheses > 0) return false;
  link.assign(source.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(k - from)));
  text.Start = k;
  return true;
}

inline std::optional<bool> LinkHelper::TryParsePlainTitle(StringSlice& text, char closingCharacter,
                                                          std::string& title) {
  const std::string_view source = text.Text;
  const int from = text.Start + 1;
  for (int k = from; k <= text.End; ++k) {
    const char c = source[static_cast<std::size_t>(k)];
    if (c == closingCharacter) {
      title.assign(
          source.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(k - from)));
      text.Start = k + 1;
      return true;
    }
    if (c == '(' && closingCharacter == ')') return false;
    if (c == '\\' || c == '\n' || c == '\r' || c == '\0') return std::nullopt;
  }
  return false;  // no closing character
}

template <ICharIterator T>
bool LinkHelper::TryParseInlineLink(T& text, std::string& link, std::optional<std::string>& title,
                                    Syntax::SourceSpan& linkSpan, Syntax::SourceSpan& titleSpan) {
  return ParseInlineLink(text, link, title, linkSpan, titleSpan, nullptr);
}

template <ICharIterator T>
bool LinkHelper::TryParseInlineLinkTrivia(T& text, std::string& link,
                                          std::optional<std::string>& title,
                                          Syntax::SourceSpan& linkSpan,
                                          Syntax::SourceSpan& titleSpan, InlineLinkTrivia& trivia) {
  trivia = InlineLinkTrivia{};
  if (!ParseInlineLink(text, link, title, linkSpan, titleSpan, &trivia)) return false;
  if (!title) title.emplace();
  return true;
}

template <ICharIterator T>
bool LinkHelper::ParseInlineLink(T& text, std::string& link, std::optional<std::string>& title,
                                 Syntax::SourceSpan& linkSpan, Syntax::SourceSpan& titleSpan,
                                 InlineLinkTrivia* trivia) {
  title.reset();
  linkSpan = Syntax::SourceSpan::Empty();
  titleSpan = Syntax::SourceSpan::Empty();
  if (text.CurrentChar() != '(') return false;
  text.NextChar();
  const int afterParenthesis = text.Start;
  CharIteratorHelper::SkipLinkSpaces(text);

  const int urlStart = text.Start;
  bool hasPointyBrackets;
  if (!TryParseUrl(text, link, hasPointyBrackets)) return false;
  const int urlEnd = text.Start;  // exclusive
  linkSpan = MakeSpan(urlStart, urlEnd);

  CharIteratorHelper::SkipLinkSpaces(text);
  const int afterUrlTrivia = text.Start;
  if (trivia != nullptr) {
    trivia->TriviaBeforeUrl = MakeSpan(afterParenthesis, urlStart);
    trivia->TriviaAfterUrl = MakeSpan(urlEnd, afterUrlTrivia);
    trivia->UrlHasPointyBrackets = hasPointyBrackets;
    trivia->RawUrl = hasPointyBrackets ? MakeSpan(urlStart + 1, urlEnd - 1) : linkSpan;
  }

  if (text.CurrentChar() != ')') {
    if (afterUrlTrivia == urlEnd) return false;  // a title needs white space before it
    std::string parsedTitle;
    char enclosingCharacter;
    const int titleStart = text.Start;
    if (!TryParseTitle(text, parsedTitle, enclosingCharacter)) return false;
    const int titleEnd = text.Start;  // exclusive
    titleSpan = MakeSpan(titleStart, titleEnd);
    title = std::move(parsedTitle);
    CharIteratorHelper::SkipLinkSpaces(text);
    if (trivia != nullptr) {
      trivia->RawTitle = MakeSpan(titleStart + 1, titleEnd - 1);
      trivia->TitleEnclosingCharacter = enclosingCharacter;
      trivia->TriviaAfterTitle = MakeSpan(titleEnd, text.Start);
    }
    if (text.CurrentChar() != ')') return false;
  }
  text.NextChar();
  return true;
}

template <ICharIterator T>
[[gnu::always_inline]] inline bool LinkHelper::ParseDefinitionLabel(T& text,
                                                                    DefinitionResults& out) {
  const int labelStart = text.Start;
  if (!TryParseLabel(text, false, out.Label, out.LabelSpan) || text.CurrentChar() != ':') {
    return false;
  }
  if (out.Trivia != nullptr) out.Trivia->LabelWithTrivia = MakeSpan(labelStart + 1, text.Start - 1);
  text.NextChar();
  return true;
}

template <ICharIterator T>
[[gnu::always_inline]] inline bool LinkHelper::ParseDefinitionUrl(T& text, DefinitionResults& out,
                                                                  int& urlEnd) {
  const int afterColon = text.Start;
  CharIteratorHelper::SkipLinkSpaces(text);
  const bool isAngleBracketUrl = text.CurrentChar() == '<';
  const int urlStart = text.Start;
  bool hasPointyBrackets;
  if (!TryParseUrl(text, out.Url, hasPointyBrackets) || (!isAngleBracketUrl && out.Url.empty())) {
    return false;
  }
  urlEnd = text.Start;  // exclusive
  out.UrlSpan = MakeSpan(urlStart, urlEnd);
  if (out.Trivia != nullptr) {
    out.Trivia->TriviaBeforeUrl = MakeSpan(afterColon, urlStart);
    out.Trivia->UrlHasPointyBrackets = hasPointyBrackets;
    out.Trivia->RawUrl = hasPointyBrackets ? MakeSpan(urlStart + 1, urlEnd - 1) : out.UrlSpan;
  }
  return true;
}

template <ICharIterator T>
[[gnu::always_inline]] inline bool LinkHelper::ParseDefinitionTitle(T& text, DefinitionResults& out,
                                                                    int urlEnd) {
  const int titleStart = text.Start;
  std::string parsedTitle;
  char enclosingCharacter;
  if (!TryParseTitle(text, parsedTitle, enclosingCharacter)) return false;
  const int titleEnd = text.Start;  // exclusive
  out.Title = std::move(parsedTitle);
  out.TitleSpan = MakeSpan(titleStart, titleEnd);
  if (out.Trivia != nullptr) {
    out.Trivia->TriviaBeforeTitle = MakeSpan(urlEnd, titleStart);
    out.Trivia->RawTitle = MakeSpan(titleStart + 1, titleEnd - 1);
    out.Trivia->TitleEnclosingCharacter = enclosingCharacter;
  }
  return true;
}

template <ICharIterator T>
[[gnu::always_inline]] inline bool LinkHelper::DropDefinitionTitle(T& text, const T& afterUrl,
                                                                   DefinitionResults& out) {
  text = afterUrl;
  out.Title.reset();
  out.TitleSpan = Syntax::SourceSpan::Empty();
  if (out.Trivia != nullptr) {
    out.Trivia->TriviaBeforeTitle = out.Trivia->RawTitle = out.Trivia->TriviaAfterTitle =
        Syntax::SourceSpan::Empty();
    out.Trivia->TitleEnclosingCharacter = '\0';
    out.Trivia->NewLine = NewLine::None;
  }
  return true;
}

template <ICharIterator T>
[[gnu::always_inline]] inline bool LinkHelper::EndDefinitionLine(T& text, const T& afterUrl,
                                                                 DefinitionResults& out,
                                                                 int newLineCount) {
  // The rest of the title's line may hold only spaces and tabs.
  const int afterTitle = text.Start;
  char c = text.CurrentChar();
  while (c == ' ' || c == '\t') c = text.NextChar();
  NewLine endOfLine;
  if (c == '\0') {
    endOfLine = NewLine::None;
  } else if (c == '\n') {
    endOfLine = NewLine::LineFeed;
  } else if (c == '\r') {
    if (text.PeekChar(1) == '\n') {
      text.NextChar();
      endOfLine = NewLine::CarriageReturnLineFeed;
    } else {
      endOfLine = NewLine::CarriageReturn;
    }
  } else {
    return out.Title && newLineCount > 0 ? DropDefinitionTitle(text, afterUrl, out) : out.Fail();
  }
  if (out.Trivia != nullptr) {
    out.Trivia->TriviaAfterTitle = MakeSpan(
        afterTitle, endOfLine == NewLine::CarriageReturnLineFeed ? text.Start - 1 : text.Start);
    out.Trivia->NewLine = endOfLine;
  }
  return true;
}

template <ICharIterator T>
bool LinkHelper::ParseLinkReferenceDefinition(T& text, std::string& label, std::string& url,
                                              std::optional<std::string>& title,
                                              Syntax::SourceSpan& labelSpan,
                                              Syntax::SourceSpan& urlSpan,
                                              Syntax::SourceSpan& titleSpan,
                                              LinkReferenceDefinitionTrivia* trivia) {
  url.clear();
  title.reset();
  urlSpan = Syntax::SourceSpan::Empty();
  titleSpan = Syntax::SourceSpan::Empty();
  DefinitionResults out{label, url, title, labelSpan, urlSpan, titleSpan, trivia};
  int urlEnd;
  if (!ParseDefinitionLabel(text, out) || !ParseDefinitionUrl(text, out, urlEnd)) {
    return out.Fail();
  }

  // Succeeds without a title, the cursor back right after the destination.
  const T afterUrl = text;
  int newLineCount;
  NewLine lastNewLine;
  const bool hasWhitespace =
      CharIteratorHelper::SkipLinkSpacesAndCountNewLines(text, newLineCount, lastNewLine);
  if (IsTitleStart(text.CurrentChar())) {
    if (!ParseDefinitionTitle(text, out, urlEnd)) {
      return newLineCount > 0 ? DropDefinitionTitle(text, afterUrl, out) : out.Fail();
    }
    if (!hasWhitespace) return out.Fail();
  } else if (text.CurrentChar() == '\0' || newLineCount > 0) {
    if (trivia != nullptr) {
      trivia->TriviaBeforeTitle =
          MakeSpan(urlEnd, text.Start - NewLineExtensions::Length(lastNewLine));
      trivia->NewLine = lastNewLine;
    }
    return true;
  }
  return EndDefinitionLine(text, afterUrl, out, newLineCount);
}

}  // namespace Zarodor::Helpers
