#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "engine/renderers/html/HtmlObjectRenderer.h"
#include "engine/syntax/inlines/EmphasisInline.h"

namespace Zarodor::Renderers::Html::Inlines {

/// Writes emphasis in the element `GetTag` names for it.
class EmphasisInlineRenderer : public HtmlObjectRenderer<Syntax::Inlines::EmphasisInline> {
 public:
  /// The element name for an emphasis, or none (then no element is written: the delimiter
  /// characters stand as text around the content, as the author wrote them). Extensions
  /// install a function that handles their characters and falls back to the previous one.
  using GetTagDelegate =
      std::function<std::optional<std::string_view>(const Syntax::Inlines::EmphasisInline&)>;

  EmphasisInlineRenderer();

  GetTagDelegate GetTag;

  /// "strong" for a double '*' or '_', "em" for any other count of those, none for every
  /// other delimiter character.
  static std::optional<std::string_view> GetDefaultTag(
      const Syntax::Inlines::EmphasisInline& emphasis);

  void Write(HtmlRenderer& renderer, Syntax::Inlines::EmphasisInline& emphasis) override;
  WriteFunction GetWriteFunction() const noexcept override;
};

}  // namespace Zarodor::Renderers::Html::Inlines
