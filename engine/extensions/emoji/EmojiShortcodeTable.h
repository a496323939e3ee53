#pragma once

// The default emoji shortcode table, generated into EmojiShortcodeTable.cpp by
// tools/generate_emoji_shortcode_table.py.

#include <array>
#include <cstddef>
#include <string_view>

namespace Zarodor::Extensions::Emoji {

struct EmojiShortcode {
  std::string_view Shortcode;  // with its colons, e.g. ":smile:"
  std::string_view Emoji;      // UTF-8, 1 to 8 UTF-16 code units
};

inline constexpr std::size_t EmojiShortcodeCount = 1603;

// In the table's fixed order; no shortcode appears twice.
extern const std::array<EmojiShortcode, EmojiShortcodeCount> EmojiShortcodes;

}  // namespace Zarodor::Extensions::Emoji
