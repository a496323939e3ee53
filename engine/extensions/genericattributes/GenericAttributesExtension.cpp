#include "engine/extensions/genericattributes/GenericAttributesExtension.h"

#include <memory>

#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/genericattributes/GenericAttributesParser.h"
#include "engine/parsers/BlockProcessor.h"
#include "engine/parsers/IAttributesParseable.h"
#include "engine/renderers/html/HtmlAttributes.h"
#include "engine/syntax/Block.h"
#include "engine/syntax/MarkdownDocument.h"

namespace Zarodor::Extensions::GenericAttributes {

using Helpers::StringSlice;
using Renderers::Html::HtmlAttributes;

void GenericAttributesExtension::Setup(MarkdownPipelineBuilder& pipeline) {
  if (!pipeline.InlineParsers.Contains<GenericAttributesParser>()) {
    pipeline.InlineParsers.Insert(0, std::make_unique<GenericAttributesParser>());
  }
  for (const auto& parser : pipeline.BlockParsers) {
    // A cross-cast to the hook interface, once per parser when the pipeline is built.
    if (auto* parseable = dynamic_cast<Parsers::IAttributesParseable*>(parser.get())) {
      parseable->TryParseAttributes = &GenericAttributesExtension::TryProcessAttributesForHeading;
    }
  }
}

void GenericAttributesExtension::Setup(MarkdownPipeline&, Renderers::IMarkdownRenderer&) {}

bool GenericAttributesExtension::TryProcessAttributesForHeading(Parsers::BlockProcessor& processor,
                                                                StringSlice& line,
                                                                Syntax::Block& block) {
  if (line.Start >= line.End) return false;
  const std::string_view text = line.AsSpan();
  const std::size_t brace = text.find('{');
  if (brace == std::string_view::npos) return false;

  StringSlice group = line;
  group.Start = line.Start + static_cast<int>(brace);
  HtmlAttributes parsed;
  if (!GenericAttributesParser::TryParse(group, parsed)) return false;

  HtmlAttributes& attributes =
      Renderers::Html::HtmlAttributesExtensions::GetAttributes(block, *processor.Document);
  parsed.CopyTo(attributes, /*mergeIdAndProperties=*/false);
  const int braceIndex = line.Start + static_cast<int>(brace);
  attributes.SetLine(processor.LineIndex);
  attributes.SetColumn(braceIndex - processor.CurrentLinePosition);
  attributes.Span = Syntax::SourceSpan(braceIndex, group.Start - 1);

  line.End = braceIndex - 1;
  return true;
}

}  // namespace Zarodor::Extensions::GenericAttributes
