/*
 * Renders an alert as an opening div, a title and the child blocks, in that order. The title step
 * goes through the replaceable RenderKind callback, which the constructor fills from one static
 * delegate around DefaultRenderKind. That function looks the kind up in the AlertIcons table and
 * writes nothing without a match.
 */
#include "engine/extensions/alerts/AlertBlockRenderer.h"

#include "engine/extensions/alerts/AlertIcons.h"

namespace Zarodor::Extensions::Alerts {

namespace {

// The known kind equal to `kind` in any letter case, or null.
const AlertIcon* FindKnownKind(std::string_view kind) {
  for (const AlertIcon& icon : AlertIcons) {
    // Equal lengths keep icon.Kind[i] in range below and rule out a match on a mere prefix.
    if (icon.Kind.size() != kind.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < kind.size() && same; ++i) {
      const char c = kind[i];
      // Only the letter from the document is raised, so 'n' is compared as 'N'; a table entry with
      // lower-case letters would never match.
      same = (c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) == icon.Kind[i];
    }
    if (same) return &icon;
  }
  return nullptr;
}

}  // namespace

AlertBlockRenderer::AlertBlockRenderer() : RenderKind(DefaultRenderKindDelegate()) {}

const AlertBlockRenderer::RenderKindDelegate& AlertBlockRenderer::DefaultRenderKindDelegate() {
  static const RenderKindDelegate shared = &AlertBlockRenderer::DefaultRenderKind;
  return shared;
}

void AlertBlockRenderer::Write(Renderers::HtmlRenderer& renderer, AlertBlock& alert) {
  renderer.EnsureLine();
  if (renderer.EnableHtmlForBlock) {
    renderer.Write("<div").WriteAttributes(alert).WriteLine('>');
  }
  // The field is public and may be left empty; calling an empty std::function would throw.
  if (RenderKind) RenderKind(renderer, alert.Kind);
  {
    Renderers::HtmlRenderer::SwitchGuard implicitParagraph(renderer.ImplicitParagraph, false);
    renderer.WriteChildren(&alert);
  }
  if (renderer.EnableHtmlForBlock) renderer.WriteLine("</div>");
  renderer.EnsureLine();
}

void AlertBlockRenderer::DefaultRenderKind(Renderers::HtmlRenderer& renderer,
                                           const Helpers::StringSlice& kind) {
  if (!renderer.EnableHtmlForBlock || kind.Length() >= 16) return;
  const AlertIcon* icon = FindKnownKind(kind.AsSpan());
  if (icon == nullptr) return;
  // Written piece by piece: one line, with no text built for it.
  renderer
      .Write(
          "<p class=\"markdown-alert-title\"><svg viewBox=\"0 0 16 16\" version=\"1.1\" "
          "width=\"16\" height=\"16\" aria-hidden=\"true\" fill=\"currentColor\"><path d=\"")
      .Write(icon->Path)
      .Write("\"></path></svg>")
      .Write(icon->Title)
      .WriteLine("</p>");
}

}  // namespace Zarodor::Extensions::Alerts
