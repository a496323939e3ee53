/*
 * Adds letter and roman markers to ordered lists and keeps their displayed numbers right. Setup
 * hooks both halves onto the same list parser: the item parser reads the markers, and the close
 * handler runs once a list is complete, comparing the item orders and storing attributes through
 * the processor's document.
 */
#include "engine/extensions/listextras/ListExtraExtension.h"

#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/listextras/ListExtraItemParser.h"
#include "engine/parsers/BlockProcessor.h"
#include "engine/parsers/ListBlockParser.h"
#include "engine/renderers/html/HtmlAttributes.h"
#include "engine/syntax/ListBlock.h"
#include "engine/syntax/ListItemBlock.h"

namespace Zarodor::Extensions::ListExtras {

namespace {

bool IsLetterOrRoman(char bulletType) noexcept {
  return bulletType == 'a' || bulletType == 'A' || bulletType == 'i' || bulletType == 'I';
}

}  // namespace

void ListExtraExtension::Setup(MarkdownPipelineBuilder& pipeline) {
  auto* lists = pipeline.BlockParsers.Find<Parsers::ListBlockParser>();
  // The item parser's presence also stands for the subscription, so a repeated Setup cannot
  // subscribe the handler twice.
  if (lists == nullptr || lists->ItemParsers.Contains<ListExtraItemParser>()) return;
  lists->ItemParsers.AddIfNotAlready<ListExtraItemParser>();
  lists->Closed.Subscribe(&ListExtraExtension::ListBlock_Closed);
}

void ListExtraExtension::Setup(MarkdownPipeline& /*pipeline*/,
                               Renderers::IMarkdownRenderer& /*renderer*/) {}

void ListExtraExtension::ListBlock_Closed(Parsers::BlockProcessor& processor,
                                          Syntax::Block& block) {
  if (block.GetNodeType() != Syntax::NodeType::ListBlock) return;
  auto& list = static_cast<Syntax::ListBlock&>(block);
  if (!list.IsOrdered || !IsLetterOrRoman(list.BulletType)) return;
  int previous = 0;
  bool first = true;
  for (Syntax::Block* child : list.Children()) {
    if (child->GetNodeType() != Syntax::NodeType::ListItemBlock) continue;
    const int order = static_cast<Syntax::ListItemBlock*>(child)->Order;
    // Orders 1, 2, 4, 5 give a value to the 4 only: the 5 follows it again, because previous is
    // updated for every item.
    if (!first && order != previous + 1) {
      Renderers::Html::HtmlAttributesExtensions::GetAttributes(*child, *processor.Document())
          .AddPropertyIfNotExist("value", order);
    }
    previous = order;
    first = false;
  }
}

}  // namespace Zarodor::Extensions::ListExtras
