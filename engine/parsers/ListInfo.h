#pragma once

#include <optional>
#include <string_view>

#include "engine/helpers/StringSlice.h"

namespace Zarodor::Parsers {

/// What a list item parser read from one marker.
struct ListInfo {
  /// The number of an ordered marker without leading zeros ("0" when all digits are zeros);
  /// absent for bullets. The text lives as long as the document.
  std::optional<std::string_view> OrderedStart;
  /// The number that counts as the default start ("1" for decimal items).
  std::optional<std::string_view> DefaultOrderedStart;
  /// The bullet character; '1' for decimal items.
  char BulletType = '\0';
  /// '.' or ')' for ordered items, '\0' for bullets.
  char OrderedDelimiter = '\0';
  /// The marker as written (the digits of a decimal item; empty for bullets).
  Helpers::StringSlice SourceBullet = Helpers::StringSlice::Empty;

  ListInfo() = default;
  /// A bullet: only `BulletType` is set.
  explicit ListInfo(char bulletType) noexcept : BulletType(bulletType) {}
};

}  // namespace Zarodor::Parsers
