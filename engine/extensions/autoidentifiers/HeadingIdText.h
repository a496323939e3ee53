#pragma once

#include "engine/renderers/IMarkdownObjectRenderer.h"

namespace Zarodor::Extensions::AutoIdentifiers {

/// What an extension's inline contributes to the identifier of the heading it sits in.
///
/// A heading's identifier is made from its inlines written as plain text by a renderer that
/// holds only the core object renderers (inline tags and escaping off). There a container
/// inline gives its children's text and any other inline that is not a core one gives nothing,
/// unless its family registered a writer as its `Syntax::Capabilities::IdText`
/// (engine/syntax/NodeCapabilities.h), once, from its extension's `Setup(MarkdownPipelineBuilder&)`
/// (ids are made while a document is parsed, so the writer must be there before the first parse,
/// not only when a renderer is prepared):
///
///     Syntax::NodeCapability<Syntax::Capabilities::IdText>::Register<AbbreviationInline>(
///         [](Renderers::HtmlRenderer& renderer, Syntax::Inlines::Inline& inl) {
///           renderer.WriteEscape(static_cast<AbbreviationInline&>(inl).Abbreviation->Label);
///         });
///
/// The families' inlines:
/// - an abbreviation gives its label, an inline formula its content (both register a writer);
/// - a custom container span, like the emphasis kinds of the emphasis-extra and citation
///   families and the links of the auto-link family, is a container inline and gives its
///   children's text without a writer;
/// - a footnote reference and a task-list marker give nothing (they register no writer).
///
/// The families that register include nothing of this one, and this one includes no other.
class HeadingIdText {
 public:
  HeadingIdText() = delete;

  /// The object renderer of the plain-text renderer that calls the registered writers.
  class Renderer final : public Renderers::IMarkdownObjectRenderer {
   public:
    bool Accept(Renderers::RendererBase& renderer,
                const Syntax::MarkdownObject& node) const override;
    void Write(Renderers::RendererBase& renderer, Syntax::MarkdownObject& node) override;
  };
};

}  // namespace Zarodor::Extensions::AutoIdentifiers
