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

/// Links and images: inline ("[text](url "title")") and by reference (full "[text][label]",
/// collapsed "[label][]" and shortcut "[label]").
///
/// An opening bracket (or "![") becomes an open `LinkDelimiterInline` that collects what is
/// parsed after it; a closing bracket looks for the nearest opener and either builds the link
/// around the collected inlines or gives the brackets back as text.
class LinkInlineParser : public InlineParser {
 public:
  LinkInlineParser();

  /// At '[' or "![": an opener. At ']': `TryProcessLinkOrImage`. Anything else fails.
  bool Match(InlineProcessor& processor, Helpers::StringSlice& slice) override;

  /// The closing-bracket step, the slice just after the ']': true when a link was made (it is
  /// then the processor's `Inline`).
  bool TryProcessLinkOrImage(InlineProcessor& processor, Helpers::StringSlice& slice);

  /// Builds the link of a reference form when the document defines `label`: the inline made by
  /// the definition's `CreateLinkInline` or a `LinkInline`, holding the opener's children,
  /// closed, with emphasis inside resolved; it becomes the processor's `Inline` (without a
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

 protected:
  /// The parser keeps the leaf's open openers on a stack instead of walking up the tree for the
  /// nearest one and for deactivation, and does not run the inline-link grammar where the
  /// leaf's remembered scans show it must fail. This keeps brackets, unterminated destinations
  /// and titles linear. The result is the same as without it; a derived class may switch it off
  /// to check that.
  bool trackOpeners_ = true;

 private:
  struct BracketClose;
  struct ReferenceLabel;

  /// An inactive opener (inside a link) is given back as text.
  static void InactiveBracketAsText(const BracketClose& close, std::string_view text);
  /// The inline form at the slice's '(': true when a link was made (the slice then follows it).
  static bool TryProcessInlineLink(const BracketClose& close, Helpers::StringSlice& slice);
  /// The reference forms: true when a link was made; otherwise the caller gives the brackets
  /// back as text.
  bool TryProcessReferenceLink(const BracketClose& close, Helpers::StringSlice& slice);
  /// The label of a collapsed, full or shortcut reference; false when there is none. A '['
  /// after the bracket that starts no label leaves a shortcut reference.
  static bool TryParseReferenceLabel(const BracketClose& close, Helpers::StringSlice& slice,
                                     ReferenceLabel& reference);
  /// The opener becomes its bracket text, what it holds following it.
  static void GiveBracketsBack(const BracketClose& close, std::string_view text);
};

}  // namespace Zarodor::Parsers::Inlines
