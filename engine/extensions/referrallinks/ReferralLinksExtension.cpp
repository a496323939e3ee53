/*
 * Joins the configured rel values into one text and hands it to the link and autolink renderers
 * during renderer setup.
 */
#include "engine/extensions/referrallinks/ReferralLinksExtension.h"

#include "engine/renderers/IMarkdownRenderer.h"
#include "engine/renderers/html/inlines/AutolinkInlineRenderer.h"
#include "engine/renderers/html/inlines/LinkInlineRenderer.h"

namespace Zarodor::Extensions::ReferralLinks {

std::string ReferralLinksExtension::RelText() const {
  std::string text;
  for (const std::string& rel : Rels) {
    if (rel.empty()) continue;
    // The separator depends on the text so far, so skipped values leave no stray space: "a", "",
    // "b" gives "a b".
    if (!text.empty()) text.push_back(' ');
    text += rel;
  }
  return text;
}

void ReferralLinksExtension::Setup(MarkdownPipelineBuilder& /*pipeline*/) {}

void ReferralLinksExtension::Setup(MarkdownPipeline& /*pipeline*/,
                                   Renderers::IMarkdownRenderer& renderer) {
  // The renderers hold this text, not the list, so later changes to Rels need another Setup.
  const std::string rel = RelText();
  auto& renderers = renderer.ObjectRenderers();
  if (auto* links = renderers.Find<Renderers::Html::Inlines::LinkInlineRenderer>()) {
    links->Rel = rel;
  }
  if (auto* autolinks = renderers.Find<Renderers::Html::Inlines::AutolinkInlineRenderer>()) {
    autolinks->Rel = rel;
  }
}

}  // namespace Zarodor::Extensions::ReferralLinks
