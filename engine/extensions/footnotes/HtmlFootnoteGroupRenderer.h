#pragma once

#include <string>

#include "engine/extensions/footnotes/FootnoteGroup.h"
#include "engine/renderers/html/HtmlObjectRenderer.h"

namespace Zarodor::Extensions::Footnotes {

/// Writes the footnotes as an ordered list in a `div` after a rule, each item with the id
/// "fn:ORDER".
class HtmlFootnoteGroupRenderer : public Renderers::Html::HtmlObjectRenderer<FootnoteGroup> {
 public:
  /// The class of the `div`.
  std::string GroupClass = "footnotes";

  void Write(Renderers::HtmlRenderer& renderer, FootnoteGroup& group) override;
};

}  // namespace Zarodor::Extensions::Footnotes
