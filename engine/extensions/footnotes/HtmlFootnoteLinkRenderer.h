#pragma once

#include <string>

#include "engine/extensions/footnotes/FootnoteLink.h"
#include "engine/renderers/html/HtmlObjectRenderer.h"

namespace Zarodor::Extensions::Footnotes {

/// Writes a reference as a superscript number linking to its footnote, and a back link as a
/// link to the reference. Where inline tags are off (alternative texts, plain text) neither
/// writes anything.
class HtmlFootnoteLinkRenderer : public Renderers::Html::HtmlObjectRenderer<FootnoteLink> {
 public:
  std::string BackLinkString = "&#8617;";
  std::string FootnoteLinkClass = "footnote-ref";
  std::string BackLinkClass = "footnote-back-ref";

  void Write(Renderers::HtmlRenderer& renderer, FootnoteLink& link) override;
};

}  // namespace Zarodor::Extensions::Footnotes
