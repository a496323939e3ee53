#pragma once

#include <memory>
#include <string_view>

#include "engine/extensions/smartypants/SmartyPant.h"
#include "engine/extensions/smartypants/SmartyPantOptions.h"
#include "engine/renderers/html/HtmlObjectRenderer.h"

namespace Zarodor::Extensions::SmartyPants {

/// Writes a token as the HTML its options give for its type, unescaped.
class HtmlSmartyPantRenderer : public Renderers::Html::HtmlObjectRenderer<SmartyPant> {
 public:
  /// A null `options` raises ArgumentNullException "options".
  explicit HtmlSmartyPantRenderer(std::shared_ptr<const SmartyPantOptions> options);

  /// The text for `type` from `options`, else from the default options. This is also the text
  /// a token gives a heading identifier.
  static std::string_view GetReplacement(const SmartyPantOptions& options, SmartyPantType type);

  /// The default options, shared by every renderer.
  static const SmartyPantOptions& DefaultOptions();

  void Write(Renderers::HtmlRenderer& renderer, SmartyPant& token) override;

 private:
  std::shared_ptr<const SmartyPantOptions> options_;
};

}  // namespace Zarodor::Extensions::SmartyPants
