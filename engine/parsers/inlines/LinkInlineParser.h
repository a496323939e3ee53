#pragma once

#include <string_view>

#include "engine/helpers/StringSlice.h"
#include "engine/parsers/InlineParser.h"
#include "engine/syntax/SourceSpan.h"
#include "engine/syntax/inlines/LinkInline.h"

namespace Zarodor::Syntax {
class LinkReferenceDefinition;
}  // namespace Zarodor::Syntax

namespace Zarodor::Syntax::Inlines {
class Inline;
class LinkDelimiterInline;
}  // namespace Zarodor::Syntax::Inlines

namespace Zarodor::Parsers::Inlines {

namespace LinkParsing {
// The parser's per-leaf state, an entry of its stack of openers and an opener's label (all in
// LinkInlineParser.cpp).
struct LinkState;
struct OpenBracket;
struct OpenerLabel;
struct OpenerFacts;
}  // namespace LinkParsing

/// Links and images: inline ("[text](url "title")") and by reference (full "[text][label]",
/// collapsed "[label][]" and shortcut "[label]").
///
/// An opening bracket (or "![") is an entry of the leaf's stack of openers, its text a plain
/// literal of the tree joined with the text around it; a closing bracket takes the nearest
/// opener and either builds the link around what was parsed after it or leaves the brackets as
/// the text they are. Only the opener of a link being made becomes a node, a
/// `LinkDelimiterInline` that holds the link's text while the link is built (a reference's
/// `CreateLinkInline` gets its first child), so a leaf of unclosed brackets holds one literal.
/// Since openers are no nodes of the tree, a parser that asks whether it stands in a link's
/// text asks `HasActiveOpener` or `IsClosingInLinkText`.
class LinkInlineParser : public InlineParser {
 public:
  LinkInlineParser();

  /// At '[' or "![": an opener. At ']': `TryProcessLinkOrImage`. Anything else fails.
  bool Match(InlineProcessor& processor, Helpers::StringSlice& slice) override;

  /// The closing-bracket step, the slice just after the ']': true when a link was made (it is
  /// then the processor's `Inline()`).
  bool TryProcessLinkOrImage(InlineProcessor& processor, Helpers::StringSlice& slice);

  /// Builds the link of a reference form when the document defines `label`: the inline made by
  /// the definition's `CreateLinkInline` or a `LinkInline`, holding the opener's children,
  /// closed, with emphasis inside resolved; it becomes the processor's `Inline()` (without a
  /// parent). `endPosition` is the source position of the reference's last character;
  /// `labelWithTrivia` the label as written at the reference (kept with trivia tracking).
  bool ProcessLinkReference(InlineProcessor& processor, std::string_view label,
                            Syntax::SourceSpan labelSpan, bool isShortcut,
                            Syntax::Inlines::LinkDelimiterInline* opener, int endPosition,
                            Syntax::Inlines::LinkReferenceKind kind,
                            Helpers::StringSlice labelWithTrivia = {});

  /// `ProcessLinkReference` for a definition already looked up.
  bool ProcessLinkReference(InlineProcessor& processor, Syntax::LinkReferenceDefinition& definition,
                            std::string_view label, Syntax::SourceSpan labelSpan, bool isShortcut,
                            Syntax::Inlines::LinkDelimiterInline* opener, int endPosition,
                            Syntax::Inlines::LinkReferenceKind kind,
                            Helpers::StringSlice labelWithTrivia);

  /// Deactivates the link openers (not the image openers) among `inl` and its ancestors, also
  /// those around an image opener: links cannot contain links.
  static void MarkParentAsInactive(Syntax::Inlines::Inline* inl);

  /// For a parser that made a link of its own (a footnote reference): deactivates the link
  /// openers around the processor's position, on the stack and (`MarkParentAsInactive`) among
  /// the ancestors of its `Inline()`.
  static void MarkOpenersInactive(InlineProcessor& processor);
  /// Whether an opener of the processor's current leaf is open and active, so that what is
  /// parsed now would be the text of a link or image if its bracket closed. False when the
  /// processor's list holds no link parser.
  static bool HasActiveOpener(InlineProcessor& processor);
  /// While a reference is being made (in a definition's `CreateLinkInline`): whether its
  /// brackets stand in the text of an enclosing link still open (its opener active); an image's
  /// description does not count.
  static bool IsClosingInLinkText(InlineProcessor& processor);

 protected:
  /// The parser keeps the leaf's openers on a stack of entries, their text plain text of the
  /// tree, instead of an open `LinkDelimiterInline` node per opener that walks up the tree for
  /// the nearest one and for deactivation, and it does not run the inline-link grammar where
  /// the leaf's remembered scans show it must fail. This keeps brackets, unterminated
  /// destinations and titles linear, and an unclosed bracket costs a few bytes. The HTML is the
  /// same as with opener nodes; a derived class may switch it off to check that.
  bool trackOpeners_ = true;

 private:
  struct BracketClose;
  struct ReferenceLabel;
  struct InlineLinkTail;

  /// At '[' without the stack: an opener node, its label read at once.
  bool OpenOpenerNode(InlineProcessor& processor, Helpers::StringSlice& slice, int startOffset,
                      bool isImage);
  /// The closing-bracket step with the stack, and without it.
  bool TryCloseBracket(InlineProcessor& processor, Helpers::StringSlice& slice);
  bool TryCloseOpenerNode(InlineProcessor& processor, Helpers::StringSlice& slice);
  /// The node of a stack entry whose link is being made.
  Syntax::Inlines::LinkDelimiterInline* NewOpenerNode(InlineProcessor& processor,
                                                      LinkParsing::LinkState& state,
                                                      const LinkParsing::OpenBracket& open,
                                                      const LinkParsing::OpenerLabel& label);
  /// An inactive opener (inside a link) is given back as text.
  static void InactiveBracketAsText(const BracketClose& close, std::string_view text);
  /// The inline form at the slice's '(': true when it parses.
  static bool ParseInlineLinkTail(InlineProcessor& processor, LinkParsing::LinkState& state,
                                  const Helpers::StringSlice& slice, InlineLinkTail& tail);
  /// The link of a parsed inline form, not yet placed.
  static Syntax::Inlines::LinkInline* NewInlineLink(InlineProcessor& processor,
                                                    LinkParsing::LinkState& state,
                                                    const LinkParsing::OpenerFacts& opener,
                                                    const InlineLinkTail& tail,
                                                    std::string_view text);
  /// After the link took its opener's place: the slice follows it, the emphasis of its text is
  /// resolved, the openers around it are deactivated and it is closed.
  static void FinishInlineLink(const BracketClose& close, Syntax::Inlines::LinkInline& link,
                               bool isImage, const InlineLinkTail& tail,
                               Helpers::StringSlice& slice);
  /// The reference form after the ']' and its definition: true when the document defines it.
  static bool FindReference(InlineProcessor& processor, const LinkParsing::OpenerLabel& opener,
                            Helpers::StringSlice& slice, ReferenceLabel& reference,
                            Syntax::LinkReferenceDefinition*& definition);
  /// The link of a found reference: true when it was made; otherwise the caller gives the
  /// brackets back as text.
  bool MakeReferenceLink(const BracketClose& close, Syntax::LinkReferenceDefinition& definition,
                         const ReferenceLabel& reference, Helpers::StringSlice& slice);
  /// The label of a collapsed, full or shortcut reference; false when there is none. A '['
  /// after the bracket that starts no label leaves a shortcut reference.
  static bool TryParseReferenceLabel(InlineProcessor& processor,
                                     const LinkParsing::OpenerLabel& opener,
                                     Helpers::StringSlice& slice, ReferenceLabel& reference);
  /// The opener becomes its bracket text, what it holds following it.
  static void GiveBracketsBack(const BracketClose& close, std::string_view text);
};

}  // namespace Zarodor::Parsers::Inlines
