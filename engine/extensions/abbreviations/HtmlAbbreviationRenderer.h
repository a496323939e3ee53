#pragma once

#include "engine/extensions/abbreviations/AbbreviationInline.h"
#include "engine/renderers/html/HtmlObjectRenderer.h"

namespace Zarodor::Extensions::Abbreviations {

/// Writes `<abbr title="TEXT">LABEL</abbr>`; only the label where inline tags are off.
class HtmlAbbreviationRenderer : public Renderers::Html::HtmlObjectRenderer<AbbreviationInline> {
 public:
  void Write(Renderers::HtmlRenderer& renderer, AbbreviationInline& abbreviation) override;

  /// The label as literal text is written: escaped when escaping is on.
  static void WriteLabel(Renderers::HtmlRenderer& renderer, const AbbreviationInline& abbreviation);
};

}  // namespace Zarodor::Extensions::Abbreviations
