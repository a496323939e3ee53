#include "engine/extensions/listextras/ListExtraExtension.h"

#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/listextras/ListExtraItemParser.h"
#include "engine/parsers/ListBlockParser.h"

namespace Zarodor::Extensions::ListExtras {

void ListExtraExtension::Setup(MarkdownPipelineBuilder& pipeline) {
  if (auto* lists = pipeline.BlockParsers.Find<Parsers::ListBlockParser>()) {
    lists->ItemParsers.AddIfNotAlready<ListExtraItemParser>();
  }
}

void ListExtraExtension::Setup(MarkdownPipeline& /*pipeline*/,
                               Renderers::IMarkdownRenderer& /*renderer*/) {}

}  // namespace Zarodor::Extensions::ListExtras
