#pragma once

// Decoding of HTML character references: named ones through the HTML5 table, numeric ones
// from their code point. The reference scanner is HtmlHelper::ScanEntity.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/helpers/CompactPrefixTree.h"

namespace Zarodor::Helpers {

class ValueStringBuilder;

class EntityHelper {
 public:
  EntityHelper() = delete;

  // Keys are the reference names without '&' and ';', values their replacement text (UTF-8);
  // both view static data.
  using EntityTree = CompactPrefixTree<std::string_view, std::string_view>;

  // The replacement text of a named reference (exact, case-sensitive match of the whole name,
  // given without '&' and ';'); an empty view with a null data() when the name is unknown.
  // The text is static: decoding a known name allocates nothing.
  static std::string_view DecodeEntity(std::string_view name);

  // The UTF-8 text of a code point; U+FFFD for 0 and for values that are not Unicode scalar
  // values (negative, surrogates, above U+10FFFF).
  static std::string DecodeEntity(std::int32_t codePoint);

  // The same text appended to a builder.
  static void DecodeEntity(std::int32_t codePoint, ValueStringBuilder& builder);

  // The table of every semicolon-terminated HTML5 name, built on first use.
  static const EntityTree& Entities();
};

}  // namespace Zarodor::Helpers
