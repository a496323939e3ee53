#pragma once

#include <utility>

#include "engine/IMarkdownExtension.h"
#include "engine/extensions/autolinks/AutoLinkOptions.h"

namespace Zarodor::Extensions::AutoLinks {

/// Auto-links: bare web, e-mail and telephone addresses in running text become links, written
/// by the core link renderer.
///
/// Files: AutoLinkExtension, AutoLinkOptions, AutoLinkParser.
class AutoLinkExtension : public IMarkdownExtension {
 public:
  explicit AutoLinkExtension(AutoLinkOptions options = {}) : Options(std::move(options)) {}

  /// The options handed to the parser.
  AutoLinkOptions Options;

  /// Inserts an `AutoLinkParser` at the head of the inline parsers unless one is there.
  void Setup(MarkdownPipelineBuilder& pipeline) override;

  /// Nothing: the core link renderer writes the links.
  void Setup(MarkdownPipeline& pipeline, Renderers::IMarkdownRenderer& renderer) override;
  /// Its nodes live no longer than their top-level block.
  bool AllowsStagedRendering() const noexcept override { return true; }
};

}  // namespace Zarodor::Extensions::AutoLinks
