#pragma once

#include "engine/IMarkdownExtension.h"

namespace Zarodor::Extensions::HardLineBreak {

/// Every soft line break inside a paragraph is rendered as a hard one.
///
/// Files: SoftlineBreakAsHardlineExtension.
class SoftlineBreakAsHardlineExtension : public IMarkdownExtension {
 public:
  /// Sets `EnableSoftAsHard` on the first line-break parser, where present.
  void Setup(MarkdownPipelineBuilder& pipeline) override;

  void Setup(MarkdownPipeline& pipeline, Renderers::IMarkdownRenderer& renderer) override;
  /// A switch of a core parser: it makes nothing that outlives its leaf.
  bool AllowsStagedRendering() const noexcept override { return true; }
};

}  // namespace Zarodor::Extensions::HardLineBreak
