#pragma once

#include <string_view>

#include "engine/syntax/inlines/LeafInline.h"

namespace Zarodor::Syntax::Inlines {

/// Raw inline HTML.
class HtmlInline : public LeafInline {
 public:
  HtmlInline() noexcept { SetNodeType(Syntax::NodeType::HtmlInline); }
  explicit HtmlInline(std::string_view tag) noexcept : Tag(tag) {
    SetNodeType(Syntax::NodeType::HtmlInline);
  }

  /// The raw HTML as written.
  std::string_view Tag;
};

}  // namespace Zarodor::Syntax::Inlines
