/*
 * Turns the inside of an HTML character reference into UTF-8 text. A name is tried against a short
 * switch, then against a prefix tree that holds the whole table. A number is first mapped to a
 * valid scalar value, then encoded in a stack buffer and returned or appended.
 */
#include "engine/helpers/EntityHelper.h"

#include "engine/helpers/CharHelper.h"
#include "engine/helpers/EntityTable.h"
#include "engine/helpers/ValueStringBuilder.h"

namespace Zarodor::Helpers {

namespace {

// Exact sizes for the whole table, so that no array grows while it is filled.
constexpr std::int32_t EntityNodeCount = 3385;
constexpr std::int32_t EntityChildrenCount = 3510;

EntityHelper::EntityTree BuildEntities() {
  EntityHelper::EntityTree tree(static_cast<std::int32_t>(HtmlEntityCount), EntityNodeCount,
                                EntityChildrenCount);
  for (const HtmlEntity& entity : HtmlEntities) {
    tree.Add(entity.Name, entity.Value);
  }
  return tree;
}

// U+FFFD stands for 0 and for every value that is not a Unicode scalar value.
char32_t ToScalarValue(std::int32_t codePoint) noexcept {
  // Tested while still signed, so -1 is caught here and not cast to a huge char32_t; 0xD800 also
  // gives U+FFFD.
  if (codePoint <= 0 || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    return CharHelper::ReplacementChar;
  }
  return static_cast<char32_t>(codePoint);
}

}  // namespace

const EntityHelper::EntityTree& EntityHelper::Entities() {
  // A function-local static is built once, on the first call, even when several threads arrive
  // together.
  static const EntityTree tree = BuildEntities();
  return tree;
}

namespace {

// The names most texts use, answered without the tree walk.
std::string_view DecodeCommonEntity(std::string_view name) noexcept {
  switch (name.size()) {
    case 2:
      if (name == "lt") return "<";
      if (name == "gt") return ">";
      break;
    case 3:
      if (name == "amp") return "&";
      break;
    case 4:
      if (name == "quot") return "\"";
      if (name == "nbsp") return "\xC2\xA0";
      if (name == "copy") return "\xC2\xA9";
      break;
    default:
      break;
  }
  // The null data() means "not found" and sends DecodeEntity on to the tree.
  return {};
}

}  // namespace

std::string_view EntityHelper::DecodeEntity(std::string_view name) {
  if (const std::string_view common = DecodeCommonEntity(name); common.data() != nullptr) {
    return common;
  }
  const EntityTree::KeyValuePair* match = nullptr;
  if (Entities().TryMatchExact(name, match)) return match->second;
  return {};
}

std::string EntityHelper::DecodeEntity(std::int32_t codePoint) {
  // Four bytes hold the longest UTF-8 sequence: U+00A9 takes two, U+1F600 four. No terminator is
  // counted on, so the length goes along.
  char buffer[4];
  const int length = CharHelper::EncodeUtf8(ToScalarValue(codePoint), buffer);
  return std::string(buffer, static_cast<std::size_t>(length));
}

void EntityHelper::DecodeEntity(std::int32_t codePoint, ValueStringBuilder& builder) {
  char buffer[4];
  const int length = CharHelper::EncodeUtf8(ToScalarValue(codePoint), buffer);
  builder.Append(std::string_view(buffer, static_cast<std::size_t>(length)));
}

}  // namespace Zarodor::Helpers
