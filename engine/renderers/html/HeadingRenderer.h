#pragma once

#include <array>
#include <string_view>

#include "engine/renderers/html/HtmlObjectRenderer.h"
#include "engine/syntax/HeadingBlock.h"

namespace Zarodor::Renderers::Html {

/// Writes a heading as h1 to h6 (other levels, which only extensions make, as "h" and the
/// level).
class HeadingRenderer : public HtmlObjectRenderer<Syntax::HeadingBlock> {
 public:
  static constexpr std::array<std::string_view, 6> HeadingTexts = {"h1", "h2", "h3",
                                                                   "h4", "h5", "h6"};

  void Write(HtmlRenderer& renderer, Syntax::HeadingBlock& heading) override;
  WriteFunction GetWriteFunction() const noexcept override;
};

}  // namespace Zarodor::Renderers::Html
