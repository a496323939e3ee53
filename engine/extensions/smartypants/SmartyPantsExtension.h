#pragma once

#include <memory>

#include "engine/IMarkdownExtension.h"
#include "engine/extensions/smartypants/SmartyPantOptions.h"

namespace Zarodor::Extensions::SmartyPants {

/// SmartyPants typography: paired straight quotes become curly ones, "<<" and ">>" guillemets,
/// "..." an ellipsis, "--" an en dash and "---" an em dash.
///
/// Files: SmartyPantsExtension, SmartyPantOptions, SmartyPantType, SmartyPant (the node),
/// SmartyPantsInlineParser, HtmlSmartyPantRenderer.
class SmartyPantsExtension : public IMarkdownExtension {
 public:
  /// Holds a copy of `options`; null: the defaults.
  explicit SmartyPantsExtension(const SmartyPantOptions* options = nullptr);

  /// The options handed to the renderer.
  std::shared_ptr<SmartyPantOptions> Options;

  /// Inserts a `SmartyPantsInlineParser` directly after the code span parser (none without
  /// one) unless one is there. Registers its quotes and dashes as text-like for attribute groups
  /// (`Syntax::Capabilities::TextLikeForAttributes`: they write no attributes of their own).
  void Setup(MarkdownPipelineBuilder& pipeline) override;

  /// Adds an `HtmlSmartyPantRenderer` to a renderer that is exactly an `HtmlRenderer`.
  void Setup(MarkdownPipeline& pipeline, Renderers::IMarkdownRenderer& renderer) override;
  /// Its nodes and its per-leaf state live no longer than their leaf: the quotes are paired at
  /// the leaf's end and the list of them emptied there.
  bool AllowsStagedRendering() const noexcept override { return true; }
};

}  // namespace Zarodor::Extensions::SmartyPants
