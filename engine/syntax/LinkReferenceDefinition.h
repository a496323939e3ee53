#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/helpers/ICharIterator.h"
#include "engine/helpers/LinkHelper.h"
#include "engine/helpers/StringSlice.h"
#include "engine/syntax/LeafBlock.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/SourceSpan.h"

namespace Zarodor::Syntax {

namespace Inlines {
class Inline;
}  // namespace Inlines

/// A link reference definition ("[label]: /url 'title'"). Created closed and without a parser;
/// gathered in the document's `LinkReferenceDefinitionGroup`.
class LinkReferenceDefinition : public LeafBlock {
 public:
  /// The stored kind of this class's nodes (see `NodeType`).
  static constexpr Syntax::NodeType ClassNodeType = Syntax::NodeType::LinkReferenceDefinition;

  /// Builds the inline of every link that uses the definition, instead of a plain `LinkInline`:
  /// (inline processor, definition, first inline inside the link's brackets). It returns an
  /// inline, or null to decline: the brackets then stay text, as for an undefined label.
  using CreateLinkInlineDelegate = std::function<Inlines::Inline*(
      Parsers::InlineProcessor&, LinkReferenceDefinition&, Inlines::Inline*)>;

  /// Trivia of a definition (with trivia tracking). The white space before the label and after
  /// the definition are the block's `TriviaBefore` and `TriviaAfter`.
  struct TriviaProperties {
    /// The label slice with its white space.
    Helpers::StringSlice LabelWithTrivia;
    Helpers::StringSlice TriviaBeforeUrl;
    /// The destination as written, without angle brackets.
    Helpers::StringSlice UnescapedUrl;
    bool UrlHasPointyBrackets = false;
    Helpers::StringSlice TriviaBeforeTitle;
    /// The title as written, without its enclosing characters.
    Helpers::StringSlice UnescapedTitle;
    char TitleEnclosingCharacter = '\0';
  };

  LinkReferenceDefinition() noexcept;
  /// The strings must live as long as the document (copy them into it).
  LinkReferenceDefinition(std::string_view label, std::string_view url,
                          std::optional<std::string_view> title) noexcept;

  /// The label as the grammar returned it.
  std::string_view Label;
  /// The destination, backslash escapes resolved, character references still in it (an escaped
  /// "&" as "&amp;", so that decoding them gives the text as written).
  std::string_view Url;
  /// The title (same treatment), or absent.
  std::optional<std::string_view> Title;
  /// When set, builds the inline of every link using this definition.
  CreateLinkInlineDelegate CreateLinkInline;
  SourceSpan LabelSpan;
  SourceSpan UrlSpan;
  /// Empty when there is no title.
  SourceSpan TitleSpan;

  /// Empty without a trivia record.
  Helpers::StringSlice LabelWithTrivia() const {
    const auto* trivia = TryGetDerivedTrivia<TriviaProperties>();
    return trivia == nullptr ? Helpers::StringSlice::Empty : trivia->LabelWithTrivia;
  }

  /// Scans one definition at the cursor. On success `block` is a new definition made in
  /// `document` (label, URL and title copied into it), with the spans of the scan (in the
  /// cursor's coordinates) and a span from the cursor's first position to the end of the title
  /// (or of the URL when there is no title).
  template <Helpers::ICharIterator T>
  static bool TryParse(T& text, MarkdownDocument& document, LinkReferenceDefinition*& block) {
    block = nullptr;
    const int start = text.Start;
    std::string label, url;
    std::optional<std::string> title;
    SourceSpan labelSpan, urlSpan, titleSpan;
    if (!Helpers::LinkHelper::TryParseLinkReferenceDefinition(text, label, url, title, labelSpan,
                                                              urlSpan, titleSpan)) {
      return false;
    }
    block = Create(document, start, label, url, title, labelSpan, urlSpan, titleSpan);
    return true;
  }

  /// The same, also returning the white space and raw forms for round-trip output. The
  /// angle-bracket flag and the title's enclosing character go to the node's trivia record, the
  /// line-ending kind to its `NewLine`; the spans are left in `trivia` for the caller.
  template <Helpers::ICharIterator T>
  static bool TryParseTrivia(T& text, MarkdownDocument& document, LinkReferenceDefinition*& block,
                             Helpers::LinkReferenceDefinitionTrivia& trivia) {
    block = nullptr;
    const int start = text.Start;
    std::string label, url;
    std::optional<std::string> title;
    SourceSpan labelSpan, urlSpan, titleSpan;
    if (!Helpers::LinkHelper::TryParseLinkReferenceDefinitionTrivia(
            text, label, url, title, labelSpan, urlSpan, titleSpan, trivia)) {
      return false;
    }
    block = Create(document, start, label, url, title, labelSpan, urlSpan, titleSpan);
    auto& record = block->GetOrSetDerivedTrivia<TriviaProperties>();
    record.UrlHasPointyBrackets = trivia.UrlHasPointyBrackets;
    record.TitleEnclosingCharacter = trivia.TitleEnclosingCharacter;
    block->NewLine = trivia.NewLine;
    return true;
  }

 private:
  static LinkReferenceDefinition* Create(MarkdownDocument& document, int start,
                                         const std::string& label, const std::string& url,
                                         const std::optional<std::string>& title,
                                         SourceSpan labelSpan, SourceSpan urlSpan,
                                         SourceSpan titleSpan);
};

}  // namespace Zarodor::Syntax
