#pragma once

#include <functional>

#include "engine/extensions/alerts/AlertBlock.h"
#include "engine/renderers/html/HtmlObjectRenderer.h"

namespace Zarodor::Extensions::Alerts {

/// Writes an alert as a `div` with its classes, a title for the kind, then its blocks.
class AlertBlockRenderer : public Renderers::Html::HtmlObjectRenderer<AlertBlock> {
 public:
  /// Writes the title of an alert kind: (renderer, the kind as written).
  using RenderKindDelegate =
      std::function<void(Renderers::HtmlRenderer&, const Helpers::StringSlice&)>;

  /// `RenderKind` starts as the shared `DefaultRenderKind` delegate.
  AlertBlockRenderer();

  /// Called for every alert, known kind or not, also when block tags are off.
  RenderKindDelegate RenderKind;

  void Write(Renderers::HtmlRenderer& renderer, AlertBlock& alert) override;

  /// The title paragraph, with its icon, of the five known kinds (any letter case); nothing for
  /// other kinds, for kinds of 16 or more letters, and where block tags are off.
  static void DefaultRenderKind(Renderers::HtmlRenderer& renderer,
                                const Helpers::StringSlice& kind);

  /// The one delegate of `DefaultRenderKind` all renderers share.
  static const RenderKindDelegate& DefaultRenderKindDelegate();
};

}  // namespace Zarodor::Extensions::Alerts
