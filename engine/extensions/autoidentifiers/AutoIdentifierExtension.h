#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/IMarkdownExtension.h"
#include "engine/extensions/autoidentifiers/AutoIdentifierOptions.h"
#include "engine/helpers/ObjectCache.h"
#include "engine/parsers/BlockParser.h"
#include "engine/renderers/HtmlRenderer.h"
#include "engine/syntax/Block.h"
#include "engine/syntax/LinkReferenceDefinition.h"

namespace Zarodor::Syntax {
class HeadingBlock;
}  // namespace Zarodor::Syntax

namespace Zarodor::Extensions::AutoIdentifiers {

/// Heading identifiers: every heading gets an id made from its text, unique in the document
/// ("intro", "intro-1", ...); an id set on the heading before stays. Optionally the heading
/// texts also become link reference labels, so `[Heading text]` links to the heading.
///
/// Files: AutoIdentifierOptions.h (the flags), HeadingLinkReferenceDefinition.h (a heading's
/// label), HeadingIdText (the object renderer that writes the id text other families register
/// as their inlines' `Syntax::Capabilities::IdText`),
/// AutoIdentifierExtension (the handlers, the plain-text renderer pool).
class AutoIdentifierExtension : public IMarkdownExtension {
 public:
  /// The pool of plain-text renderers that write heading texts for identifiers; shared by all
  /// documents and threads.
  class StripRendererPool final : public Helpers::ObjectCache<Renderers::HtmlRenderer> {
   protected:
    /// An HTML renderer over a string writer of its own, with the core object renderers and the
    /// id text writers of the other families, inline tags and escaping off.
    std::unique_ptr<Renderers::HtmlRenderer> NewInstance() override;
    /// The renderer reset and an empty writer.
    void Reset(Renderers::HtmlRenderer& renderer) override;
  };

  explicit AutoIdentifierExtension(AutoIdentifierOptions options);

  AutoIdentifierOptions Options;

  /// Subscribes the closed-block handler and the handler of leaves whose inlines are done, once
  /// each, to the first heading parser and to the paragraph parser (which makes setext
  /// headings).
  void Setup(MarkdownPipelineBuilder& pipeline) override;
  /// Nothing.
  void Setup(MarkdownPipeline& pipeline, Renderers::IMarkdownRenderer& renderer) override;
  /// Its nodes live no longer than their top-level block. A link to a heading further down has
  /// its URL filled in once the document is done, or, where the output cannot take that, keeps
  /// the tree (`InlineProcessor::KeepTreeToEnd`).
  bool AllowsStagedRendering() const noexcept override { return true; }

  static StripRendererPool& StripRendererCache();

  /// "#" and the heading's current id, unescaped.
  static std::string HeadingDynamicUrl(const Syntax::HeadingBlock& heading);

  /// The link-creation callback of heading references: a link whose URL is the heading's id at
  /// render time. Declined (null) inside a heading and inside the text of an enclosing link,
  /// where the label stays text as an undefined one does.
  static Syntax::Inlines::Inline* CreateLinkInlineForHeading(
      Parsers::InlineProcessor& processor, Syntax::LinkReferenceDefinition& definition,
      Syntax::Inlines::Inline* linkText);

 private:
  void HeadingBlockParser_Closed(Parsers::BlockProcessor& processor, Syntax::Block& block);
  void DocumentOnProcessInlinesBegin(Parsers::InlineProcessor& processor,
                                     Syntax::Inlines::Inline* inl);
  // Gives a heading of the parser its identifier once its inlines are done; other leaves are
  // let be.
  void HeadingInlinesProcessed(Parsers::InlineProcessor& processor, Syntax::LeafBlock& leaf);
  // The identifier of a heading's plain text, in the style the options ask for.
  std::string MakeIdentifier(std::string_view text) const;

  // This extension's handlers on one parser it was set up on.
  struct Subscription {
    const Parsers::BlockParser* Parser;
    Syntax::EventToken Closed;
    Syntax::EventToken InlinesProcessed;
  };
  void SubscribeOnce(Parsers::BlockParser& parser);
  Subscription Subscribe(Parsers::BlockParser& parser);
  void AddHeadingReference(Parsers::BlockProcessor& processor, Syntax::HeadingBlock& heading);

  Syntax::ProcessInlineDelegate documentOnProcessInlinesBegin_;
  Parsers::ProcessLeafDelegate headingInlinesProcessed_;
  Parsers::ProcessBlockDelegate headingBlockParserClosed_;
  std::vector<Subscription> subscriptions_;
};

}  // namespace Zarodor::Extensions::AutoIdentifiers
