#pragma once

// The HTML5 named character references that end with ';', generated into EntityTable.cpp by
// tools/generate_entity_table.py.

#include <array>
#include <cstddef>
#include <string_view>

namespace Zarodor::Helpers {

struct HtmlEntity {
  std::string_view Name;   // without '&' and ';'
  std::string_view Value;  // the replacement text, UTF-8
};

inline constexpr std::size_t HtmlEntityCount = 2125;

// In the order of the HTML5 list.
extern const std::array<HtmlEntity, HtmlEntityCount> HtmlEntities;

}  // namespace Zarodor::Helpers
