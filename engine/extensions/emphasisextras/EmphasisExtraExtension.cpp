/*
 * Registers extra delimiter kinds with the emphasis parser when the pipeline is built, then chains
 * a tag choice in front of the emphasis renderer's own. The two steps share no record of which
 * kinds were added: rendering goes by the delimiter character and count stored on each emphasis
 * node. The renderer's callback holds a pointer to this extension, so the extension must outlive
 * rendering.
 */
#include "engine/extensions/emphasisextras/EmphasisExtraExtension.h"

#include <memory>
#include <utility>

#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/emphasisextras/CodeLikePlusParser.h"
#include "engine/parsers/inlines/EmphasisInlineParser.h"
#include "engine/renderers/RendererType.h"

namespace Zarodor::Extensions::EmphasisExtras {

using Parsers::Inlines::EmphasisDescriptor;
using Renderers::Html::Inlines::EmphasisInlineRenderer;

void EmphasisExtraExtension::Setup(MarkdownPipelineBuilder& pipeline) {
  auto* parser = pipeline.InlineParsers.FindExact<Parsers::Inlines::EmphasisInlineParser>();
  if (parser == nullptr) return;

  const bool strikethrough = HasFlag(Options, EmphasisExtraOptions::Strikethrough);
  const bool subscript = HasFlag(Options, EmphasisExtraOptions::Subscript);
  // Decided before any descriptor is added: the list is scanned once.
  const bool addTilde = (strikethrough || subscript) && !parser->HasEmphasisChar('~');
  const bool addCaret =
      HasFlag(Options, EmphasisExtraOptions::Superscript) && !parser->HasEmphasisChar('^');
  const bool addPlus =
      HasFlag(Options, EmphasisExtraOptions::Inserted) && !parser->HasEmphasisChar('+');
  const bool addEquals =
      HasFlag(Options, EmphasisExtraOptions::Marked) && !parser->HasEmphasisChar('=');

  // Subscripts and superscripts sit inside words (`H~2~O`) and hold none of their spaces;
  // inserted and marked text stay out of words, where `C++11` and `a==b` are common.
  auto& descriptors = parser->EmphasisDescriptors;
  if (addTilde) {
    // One descriptor serves both '~' kinds through its count range: 1 to 2 with both options, 2 to
    // 2 with strikethrough alone, 1 to 1 with subscript alone.
    descriptors.emplace_back('~', subscript ? 1 : 2, strikethrough ? 2 : 1,
                             /*enableWithinWord=*/true);
    descriptors.back().EnableWhitespaceInSingle = false;
  }
  if (addCaret) {
    descriptors.emplace_back('^', 1, 1, /*enableWithinWord=*/true);
    descriptors.back().EnableWhitespaceInSingle = false;
  }
  if (addPlus) {
    descriptors.emplace_back('+', 2, 2, /*enableWithinWord=*/false);
    // `C(++)`, `++i and i++`: runs of code-like prose are read as text before they can pair,
    // or their pair once it is made.
    if (!pipeline.InlineParsers.Contains<CodeLikePlusParser>()) {
      // The raw pointer captured below stays valid after the move, since only ownership passes to
      // the parser list; the callback must not be called once that list has dropped the reader.
      auto reader = std::make_unique<CodeLikePlusParser>();
      parser->TryCreateEmphasisInlineList.push_back(
          [plus = reader.get()](Parsers::InlineProcessor& processor, char c, int count) {
            return plus->CreateInsertion(processor, c, count);
          });
      // Both parsers open at '+', so the reader has to come first to see a run before it becomes a
      // delimiter; runs it declines go on to the emphasis parser.
      pipeline.InlineParsers.InsertBefore<Parsers::Inlines::EmphasisInlineParser>(
          std::move(reader));
    }
  }
  if (addEquals) descriptors.emplace_back('=', 2, 2, /*enableWithinWord=*/false);
}

void EmphasisExtraExtension::Setup(MarkdownPipeline& /*pipeline*/,
                                   Renderers::IMarkdownRenderer& renderer) {
  if (Renderers::AsExactly<Renderers::HtmlRenderer>(renderer) == nullptr) return;
  auto* emphasis = renderer.ObjectRenderers().FindExact<EmphasisInlineRenderer>();
  if (emphasis == nullptr) return;
  // The old delegate is moved into the capture before the assignment replaces it, so choices
  // installed earlier stay reachable as the fallback.
  emphasis->GetTag =
      [this, previous = std::move(emphasis->GetTag)](const Syntax::Inlines::EmphasisInline& inl) {
        return GetTagWithFallback(inl, previous);
      };
}

// Options is not consulted: a '^' node becomes "sup" even if its descriptor was added elsewhere.
std::optional<std::string_view> EmphasisExtraExtension::GetTag(
    const Syntax::Inlines::EmphasisInline& emphasis) const {
  switch (emphasis.DelimiterChar) {
    case '~':
      return emphasis.DelimiterCount == 2 ? "del" : "sub";
    case '^':
      return "sup";
    case '+':
      return "ins";
    case '=':
      return "mark";
    default:
      return std::nullopt;
  }
}

std::optional<std::string_view> EmphasisExtraExtension::GetTagWithFallback(
    const Syntax::Inlines::EmphasisInline& emphasis,
    const EmphasisInlineRenderer::GetTagDelegate& fallback) const {
  if (auto tag = GetTag(emphasis)) return tag;
  // An empty delegate is allowed and gives no tag; calling it unchecked would throw.
  return fallback ? fallback(emphasis) : std::nullopt;
}

}  // namespace Zarodor::Extensions::EmphasisExtras
