#pragma once

#include "engine/IMarkdownExtension.h"

namespace Zarodor::Extensions::NonAsciiNoEscape {

/// Non-ASCII characters of URLs are written as they are, not percent-encoded.
///
/// Files: NonAsciiNoEscapeExtension.
class NonAsciiNoEscapeExtension : public IMarkdownExtension {
 public:
  void Setup(MarkdownPipelineBuilder& pipeline) override;

  /// Sets `UseNonAsciiNoEscape` of an `HtmlRenderer` (exactly that type).
  void Setup(MarkdownPipeline& pipeline, Renderers::IMarkdownRenderer& renderer) override;
  /// A renderer switch: each link is written from its own node.
  bool AllowsStagedRendering() const noexcept override { return true; }
};

}  // namespace Zarodor::Extensions::NonAsciiNoEscape
