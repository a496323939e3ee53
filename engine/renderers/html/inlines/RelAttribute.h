#pragma once

#include <optional>
#include <string>

#include "engine/helpers/StringSlice.h"

namespace Zarodor::Renderers::Html::Inlines {

/// Whether a rel text is worth writing: present, and not empty or only white space.
inline bool HasRelText(const std::optional<std::string>& rel) {
  if (!rel.has_value()) return false;
  Helpers::StringSlice slice(*rel);
  return !slice.IsEmptyOrWhitespace();
}

}  // namespace Zarodor::Renderers::Html::Inlines
