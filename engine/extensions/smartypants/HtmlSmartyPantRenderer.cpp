/*
 * Turns a typographic token into HTML text by looking its type up in the renderer's own options,
 * then in one shared default table, and writing the result as it stands.
 */
#include "engine/extensions/smartypants/HtmlSmartyPantRenderer.h"

#include <utility>

#include "engine/helpers/ThrowHelper.h"

namespace Zarodor::Extensions::SmartyPants {

HtmlSmartyPantRenderer::HtmlSmartyPantRenderer(std::shared_ptr<const SmartyPantOptions> options)
    : options_(std::move(options)) {
  // Tests the member because the parameter has been moved from and is null by now.
  if (options_ == nullptr) Helpers::ThrowHelper::ArgumentNullException("options");
}

const SmartyPantOptions& HtmlSmartyPantRenderer::DefaultOptions() {
  static const SmartyPantOptions defaults;
  return defaults;
}

std::string_view HtmlSmartyPantRenderer::GetReplacement(const SmartyPantOptions& options,
                                                        SmartyPantType type) {
  if (auto found = options.Replacements.find(type); found != options.Replacements.end()) {
    // The view points into `options`, so it lasts no longer than that map entry; an entry holding
    // empty text counts as found.
    return found->second;
  }
  const auto& defaults = DefaultOptions().Replacements;
  const auto fallback = defaults.find(type);
  return fallback != defaults.end() ? std::string_view(fallback->second) : std::string_view();
}

void HtmlSmartyPantRenderer::Write(Renderers::HtmlRenderer& renderer, SmartyPant& token) {
  renderer.Write(GetReplacement(*options_, token.Type));
}

}  // namespace Zarodor::Extensions::SmartyPants
