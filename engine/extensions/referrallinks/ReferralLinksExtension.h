#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/IMarkdownExtension.h"

namespace Zarodor::Extensions::ReferralLinks {

/// Referral links: links and autolinks get a rel attribute with the configured values
/// ("nofollow", "noopener", "noreferrer", ...).
///
/// Files: ReferralLinksExtension.
class ReferralLinksExtension : public IMarkdownExtension {
 public:
  explicit ReferralLinksExtension(std::vector<std::string> rels) : Rels(std::move(rels)) {}

  /// The rel values, written in this order (empty ones are left out).
  std::vector<std::string> Rels;

  /// The non-empty values joined by single spaces (empty when there are none).
  std::string RelText() const;

  void Setup(MarkdownPipelineBuilder& pipeline) override;

  /// Stores `RelText` as the rel of the first link renderer and of the first autolink renderer,
  /// where present.
  void Setup(MarkdownPipeline& pipeline, Renderers::IMarkdownRenderer& renderer) override;
  /// Renderer options only: each link is written from its own node.
  bool AllowsStagedRendering() const noexcept override { return true; }
};

}  // namespace Zarodor::Extensions::ReferralLinks
