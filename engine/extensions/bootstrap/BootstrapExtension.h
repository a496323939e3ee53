#pragma once

#include <cstdint>

#include "engine/IMarkdownExtension.h"

namespace Zarodor::Syntax {
class MarkdownDocument;
}  // namespace Zarodor::Syntax

namespace Zarodor::Extensions::Bootstrap {

/// Bootstrap classes: after each parse, images get "img-fluid", tables "table" and block quotes
/// "blockquote".
///
/// Reads the nodes of another family, by its headers and the cached type test only: tables
/// (Table).
///
/// Files: BootstrapExtension.
class BootstrapExtension : public IMarkdownExtension {
 public:
  /// Subscribes the class marking to the builder's document-processed event (once).
  void Setup(MarkdownPipelineBuilder& pipeline) override;

  void Setup(MarkdownPipeline& pipeline, Renderers::IMarkdownRenderer& renderer) override;

  /// Adds the Bootstrap classes to the document's nodes.
  static void PipelineOnDocumentProcessed(Syntax::MarkdownDocument& document);

 private:
  std::uint64_t documentProcessedToken_ = 0;
};

}  // namespace Zarodor::Extensions::Bootstrap
