#pragma once

#include <bitset>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/helpers/CompactPrefixTree.h"

namespace Zarodor::Extensions::Emoji {

/// What the emoji parser looks up: every shortcode (":smile:") and smiley (":)") with the emoji
/// text it stands for. Immutable once built, so one mapping serves every parse.
class EmojiMapping {
 public:
  /// A string-to-string dictionary in insertion order.
  using Dictionary = std::vector<std::pair<std::string, std::string>>;

  /// Builds the lookup from shortcodes to emoji and from smileys to shortcodes (each smiley
  /// maps to its shortcode's emoji). An empty key or value, a smiley whose shortcode is not in
  /// `shortcodeToUnicode`, a smiley that is already a key and a repeated shortcode raise
  /// ArgumentException.
  EmojiMapping(const Dictionary& shortcodeToUnicode, const Dictionary& smileyToShortcode);

  /// Every shortcode and smiley, mapped to its emoji text.
  Helpers::CompactPrefixTree<std::string> PrefixTree;

  /// The distinct first characters of all keys, in order of first appearance.
  std::vector<char32_t> OpeningCharacters;
  /// For each of `OpeningCharacters`, the ASCII characters that follow it in some key (all of
  /// them when the character alone is a key).
  std::vector<std::bitset<128>> SecondCharacters;

  /// A new dictionary with the default shortcode table (1603 entries).
  static Dictionary GetDefaultEmojiShortcodeToUnicode();

  /// A new dictionary with the default smiley table (71 entries), from smiley to shortcode.
  static Dictionary GetDefaultSmileyToEmojiShortcode();

  /// The default shortcodes and smileys; built on first use, shared by every pipeline.
  static const std::shared_ptr<const EmojiMapping>& DefaultEmojiAndSmileyMapping();

  /// The default shortcodes alone.
  static const std::shared_ptr<const EmojiMapping>& DefaultEmojiOnlyMapping();

 private:
  void AddOpeningCharacter(const std::string& key);
  bool IsShortcode(const std::string& key, std::size_t shortcodeCount,
                   const std::string*& emoji) const;
};

}  // namespace Zarodor::Extensions::Emoji
