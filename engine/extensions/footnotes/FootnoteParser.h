#pragma once

#include "engine/parsers/BlockParser.h"
#include "engine/syntax/LinkReferenceDefinition.h"
#include "engine/syntax/MarkdownObject.h"

namespace Zarodor::Parsers {
class InlineProcessor;
}  // namespace Zarodor::Parsers

namespace Zarodor::Syntax::Inlines {
class Inline;
}  // namespace Zarodor::Syntax::Inlines

namespace Zarodor::Extensions::Footnotes {

class FootnoteGroup;

/// Opens footnote definitions (`[^label]: text`) at the top level of the document, registers
/// each under its label as a reference definition whose links become footnote links, and, once
/// the document's inlines are parsed, moves the footnotes to the end, drops the unreferenced
/// ones, orders them by first reference and adds the back links.
class FootnoteParser : public Parsers::BlockParser {
 public:
  FootnoteParser();

  /// The key of the document's footnote group while the document is parsed.
  static Syntax::DataKey DocumentKey() noexcept;

  Parsers::BlockState TryOpen(Parsers::BlockProcessor& processor) override;
  /// `continuing`: called from `TryContinue` of the footnote directly above.
  Parsers::BlockState TryOpen(Parsers::BlockProcessor& processor, bool continuing);
  Parsers::BlockState TryContinue(Parsers::BlockProcessor& processor,
                                  Syntax::Block& block) override;

  /// The link-creation callback of every footnote definition: numbers the footnote on its first
  /// reference and returns a new reference to it. A link text other than the footnote's own
  /// label (`[text][^1]`) declines (null), so that the text stays; a null `linkText` is a
  /// reference without brackets around a text.
  static Syntax::Inlines::Inline* CreateLinkToFootnote(Parsers::InlineProcessor& processor,
                                                       Syntax::LinkReferenceDefinition& definition,
                                                       Syntax::Inlines::Inline* linkText);

  /// Keeps the group to be written after every other block, finished by
  /// `Document_ProcessInlinesEnd` once the document's inlines are done.
  static void Document_ProcessInlinesBegin(Parsers::InlineProcessor& processor,
                                           Syntax::Inlines::Inline* inl);
  /// Finishes the document's footnotes once its inlines are parsed: touches only the group and
  /// the references' own nodes, which live as long as the document.
  static void Document_ProcessInlinesEnd(Parsers::InlineProcessor& processor,
                                         Syntax::Inlines::Inline* inl);

 private:
  FootnoteGroup& GetOrCreateGroup(Parsers::BlockProcessor& processor);
};

}  // namespace Zarodor::Extensions::Footnotes
