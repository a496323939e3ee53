#pragma once

#include <type_traits>

#include "engine/renderers/IMarkdownObjectRenderer.h"
#include "engine/syntax/TypeTest.h"
#include "engine/syntax/inlines/Inline.h"

namespace Zarodor::Renderers {
class HtmlRenderer;
}  // namespace Zarodor::Renderers

namespace Zarodor::Extensions::AutoIdentifiers {

/// What an extension's inline contributes to the identifier of the heading it sits in.
///
/// A heading's identifier is made from its inlines written as plain text by a renderer that
/// holds only the core object renderers (inline tags and escaping off). There a container
/// inline gives its children's text and any other inline that is not a core one gives nothing.
/// A family whose leaf inline carries text the reader sees registers a writer for it, once, from
/// its extension's `Setup(MarkdownPipelineBuilder&)` (ids are made while a document is parsed, so
/// the writer must be there before the first parse, not only when a renderer is prepared):
///
///     AutoIdentifiers::HeadingIdText::Register<AbbreviationInline>(
///         [](Renderers::HtmlRenderer& renderer, Syntax::Inlines::Inline& inl) {
///           renderer.WriteEscape(static_cast<AbbreviationInline&>(inl).Abbreviation->Label);
///         });
///
/// The writer writes with the renderer's `Write` or `WriteEscape` (escaping is off, so
/// `WriteEscape` leaves out '<', '>', '&' and '"'), or nothing. The families' inlines:
/// - an abbreviation gives its label, an inline formula its content (both register a writer);
/// - a custom container span, like the emphasis kinds of the emphasis-extra and citation
///   families and the links of the auto-link family, is a container inline and gives its
///   children's text without a writer;
/// - a footnote reference and a task-list marker give nothing (they register no writer).
/// Registering is safe while other threads convert; a type registered twice keeps its first
/// writer.
///
/// The dependency runs one way: the family that owns the inline includes this header and
/// registers itself; this family includes no other family, and the core includes none.
class HeadingIdText {
 public:
  /// Writes the id text of one inline.
  using Writer = void (*)(Renderers::HtmlRenderer& renderer, Syntax::Inlines::Inline& inl);

  HeadingIdText() = delete;

  /// Makes `writer` give the id text of every T (and subclass of T).
  template <class T>
  static void Register(Writer writer) {
    static_assert(std::is_base_of_v<Syntax::Inlines::Inline, T>, "only inlines have id text");
    Add(&Syntax::Is<T>, writer);
  }

  /// The writer registered for `node`'s type, or null.
  static Writer Find(const Syntax::MarkdownObject& node) noexcept;

  /// The object renderer of the plain-text renderer that calls the registered writers.
  class Renderer final : public Renderers::IMarkdownObjectRenderer {
   public:
    bool Accept(Renderers::RendererBase& renderer,
                const Syntax::MarkdownObject& node) const override;
    void Write(Renderers::RendererBase& renderer, Syntax::MarkdownObject& node) override;
  };

 private:
  using TypeTest = bool (*)(const Syntax::MarkdownObject& node) noexcept;
  static void Add(TypeTest test, Writer writer);
};

}  // namespace Zarodor::Extensions::AutoIdentifiers
