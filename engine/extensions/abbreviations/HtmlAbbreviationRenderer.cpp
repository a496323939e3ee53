/*
 * Writes an abbreviation node as HTML. Both paths of Write end in WriteLabel, so whether the label
 * is escaped is decided in one place, with or without the surrounding tag.
 */
#include "engine/extensions/abbreviations/HtmlAbbreviationRenderer.h"

#include "engine/extensions/abbreviations/Abbreviation.h"

namespace Zarodor::Extensions::Abbreviations {

void HtmlAbbreviationRenderer::WriteLabel(Renderers::HtmlRenderer& renderer,
                                          const AbbreviationInline& abbreviation) {
  const std::string_view label = abbreviation.Abbreviation->Label;
  if (renderer.EnableHtmlEscape) {
    renderer.WriteEscape(label);
  } else {
    renderer.Write(label);
  }
}

void HtmlAbbreviationRenderer::Write(Renderers::HtmlRenderer& renderer,
                                     AbbreviationInline& abbreviation) {
  if (!renderer.EnableHtmlForInline) {
    WriteLabel(renderer, abbreviation);
    return;
  }
  renderer.Write("<abbr").WriteAttributes(abbreviation);
  // A `title` property of the node's attributes replaces the abbreviation's.
  if (!Renderers::HtmlRenderer::AttributesReplace(abbreviation, "title")) {
    // The text goes through WriteEscape whatever EnableHtmlEscape says, unlike the label, because
    // it sits inside a double-quoted attribute value.
    renderer.Write(" title=\"").WriteEscape(abbreviation.Abbreviation->Text).Write('"');
  }
  renderer.Write('>');
  WriteLabel(renderer, abbreviation);
  renderer.Write("</abbr>");
}

}  // namespace Zarodor::Extensions::Abbreviations
