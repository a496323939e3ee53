#pragma once

#include "engine/extensions/definitionlists/DefinitionList.h"
#include "engine/renderers/html/HtmlObjectRenderer.h"

namespace Zarodor::Extensions::DefinitionLists {

class DefinitionItem;
class DefinitionTerm;

/// Writes a dl element: a dt for each term and a dd for each definition. A definition that is
/// one paragraph ending its entry goes on one line without p tags.
class HtmlDefinitionListRenderer : public Renderers::Html::HtmlObjectRenderer<DefinitionList> {
 public:
  void Write(Renderers::HtmlRenderer& renderer, DefinitionList& list) override;

 private:
  static void WriteItem(Renderers::HtmlRenderer& renderer, DefinitionItem& item);
  static void WriteTerm(Renderers::HtmlRenderer& renderer, DefinitionTerm& term);
};

}  // namespace Zarodor::Extensions::DefinitionLists
