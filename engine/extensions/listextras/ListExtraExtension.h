#pragma once

#include "engine/IMarkdownExtension.h"

namespace Zarodor::Extensions::ListExtras {

/// List extras: ordered lists numbered with letters or roman numerals; the core list renderer
/// writes their `type` and `start` attributes.
///
/// Files: ListExtraExtension, ListExtraItemParser.
class ListExtraExtension : public IMarkdownExtension {
 public:
  /// Adds a `ListExtraItemParser` to the first list parser unless it has one (nothing without a
  /// list parser).
  void Setup(MarkdownPipelineBuilder& pipeline) override;

  /// Nothing.
  void Setup(MarkdownPipeline& pipeline, Renderers::IMarkdownRenderer& renderer) override;
};

}  // namespace Zarodor::Extensions::ListExtras
