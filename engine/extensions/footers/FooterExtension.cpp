#include "engine/extensions/footers/FooterExtension.h"

#include <memory>
#include <typeinfo>

#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/footers/FooterBlockParser.h"
#include "engine/extensions/footers/HtmlFooterBlockRenderer.h"
#include "engine/renderers/HtmlRenderer.h"

namespace Zarodor::Extensions::Footers {

namespace {

/// Index of the first block parser that opens at '^', or -1.
int IndexOfFirstCaretParser(const Helpers::OrderedList<Parsers::BlockParser>& parsers) {
  for (int i = 0; i < parsers.Count(); ++i) {
    if (parsers[i]->HasOpeningCharacter(U'^')) return i;
  }
  return -1;
}

}  // namespace

void FooterExtension::Setup(MarkdownPipelineBuilder& pipeline) {
  if (pipeline.BlockParsers.Contains<FooterBlockParser>()) return;
  // No footer parser is present, so a parser opening at '^' is the figure parser, which must
  // stay in front: a line of three carets is a figure fence before it is a footer.
  pipeline.BlockParsers.Insert(IndexOfFirstCaretParser(pipeline.BlockParsers) + 1,
                               std::make_unique<FooterBlockParser>());
}

void FooterExtension::Setup(MarkdownPipeline&, Renderers::IMarkdownRenderer& renderer) {
  if (typeid(renderer) != typeid(Renderers::HtmlRenderer)) return;
  auto& renderers = renderer.ObjectRenderers();
  if (!renderers.Contains<HtmlFooterBlockRenderer>()) {
    renderers.Add(std::make_unique<HtmlFooterBlockRenderer>());
  }
}

}  // namespace Zarodor::Extensions::Footers
