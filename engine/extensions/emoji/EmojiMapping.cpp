/*
 * Builds the lookup data for emoji: a prefix tree from shortcodes and smileys to emoji text and,
 * for each first character of a key, a set of the ASCII bytes that can come second. The
 * constructor loads the shortcodes before the smileys, because each smiley names a shortcode that
 * is resolved through the tree itself. The built-in tables feed two shared mappings, each created
 * on first use.
 */
#include "engine/extensions/emoji/EmojiMapping.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "engine/extensions/emoji/EmojiShortcodeTable.h"
#include "engine/helpers/CharHelper.h"
#include "engine/helpers/ThrowHelper.h"

namespace Zarodor::Extensions::Emoji {

using Helpers::CharHelper;
using Helpers::InsertionBehavior;
using Helpers::ThrowHelper;

namespace {

constexpr std::string_view EmptyEntryMessage =
    "The dictionaries cannot contain null or empty keys/values";

// Names a shortcode, not an emoji; a target absent from the shortcodes makes the constructor fail.
struct SmileyRow {
  std::string_view Smiley;
  std::string_view Shortcode;
};

// Several smileys end in a space that belongs to them: without it they would take the start of
// ordinary text (":-*" before a line end stays text).
constexpr SmileyRow DefaultSmileys[] = {
    {">:(", ":angry:"},
    {">:-(", ":angry:"},
    {":\")", ":blush:"},
    {":-\")", ":blush:"},
    {"</3", ":broken_heart:"},
    {"<\\3", ":broken_heart:"},
    {":/", ":confused:"},
    {":-/", ":confused:"},
    {":'(", ":cry:"},
    {":'-(", ":cry:"},
    {":,(", ":cry:"},
    {":,-(", ":cry:"},
    {":(", ":frowning:"},
    {":-(", ":frowning:"},
    {"<3", ":heart:"},
    {"]:(", ":imp:"},
    {"]:-(", ":imp:"},
    {"o:)", ":innocent:"},
    {"O:)", ":innocent:"},
    {"o:-)", ":innocent:"},
    {"O:-)", ":innocent:"},
    {"0:)", ":innocent:"},
    {"0:-)", ":innocent:"},
    {":')", ":joy:"},
    {":'-)", ":joy:"},
    {":,)", ":joy:"},
    {":,-)", ":joy:"},
    {":'D", ":joy:"},
    {":'-D", ":joy:"},
    {":,D", ":joy:"},
    {":,-D", ":joy:"},
    {":*", ":kissing:"},
    {":-* ", ":kissing:"},
    {"x-)", ":laughing:"},
    {"X-) ", ":laughing:"},
    {":|", ":neutral_face:"},
    {":-| ", ":neutral_face:"},
    {":o", ":open_mouth:"},
    {":-o", ":open_mouth:"},
    {":O", ":open_mouth:"},
    {":-O", ":open_mouth:"},
    {":@", ":rage:"},
    {":-@", ":rage:"},
    {":D", ":smile:"},
    {":-D", ":smile:"},
    {":)", ":smiley:"},
    {":-)", ":smiley:"},
    {"]:)", ":smiling_imp:"},
    {"]:-)", ":smiling_imp:"},
    {":,'(", ":sob:"},
    {":,'-(", ":sob:"},
    {";(", ":sob:"},
    {";-(", ":sob:"},
    {":P", ":stuck_out_tongue:"},
    {":-P", ":stuck_out_tongue:"},
    {"8-)", ":sunglasses:"},
    {"B-)", ":sunglasses:"},
    {":s", ":unamused:"},
    {":-S", ":unamused:"},
    {":z", ":unamused:"},
    {":-Z", ":unamused:"},
    {":$", ":unamused:"},
    {":-$", ":unamused:"},
    {";)", ":wink:"},
    {";-)", ":wink:"},
    {"<-", ":custom_arrow_left:"},
    {"->", ":custom_arrow_right:"},
    {"<->", ":custom_arrow_left_right:"},
    {"<=", ":custom_arrow_left_strong:"},
    {"=>", ":custom_arrow_right_strong:"},
    {"<=>", ":custom_arrow_left_right_strong:"},
};

// Adding or dropping a row must change this count too, or the build fails.
static_assert(std::size(DefaultSmileys) == 71);

// Runs before an entry is used, so an empty key reaches neither AddOpeningCharacter nor the tree.
// The parameter name tells the caller which dictionary was at fault.
void CheckEntry(const std::pair<std::string, std::string>& entry, std::string_view paramName) {
  if (entry.first.empty() || entry.second.empty()) {
    ThrowHelper::ArgumentException(EmptyEntryMessage, paramName);
  }
}

}  // namespace

// The tree's sizes follow the total number of entries: 3 shortcodes and 2 smileys give 5, 10 and
// 10.
EmojiMapping::EmojiMapping(const Dictionary& shortcodeToUnicode,
                           const Dictionary& smileyToShortcode)
    : PrefixTree(
          static_cast<std::int32_t>(shortcodeToUnicode.size() + smileyToShortcode.size()),
          static_cast<std::int32_t>(2 * (shortcodeToUnicode.size() + smileyToShortcode.size())),
          static_cast<std::int32_t>(2 * (shortcodeToUnicode.size() + smileyToShortcode.size()))) {
  for (const auto& entry : shortcodeToUnicode) {
    CheckEntry(entry, "shortcodeToUnicode");
    AddOpeningCharacter(entry.first);
    PrefixTree.Add(entry.first, entry.second);
  }

  const std::size_t shortcodeCount = shortcodeToUnicode.size();
  for (const auto& [smiley, shortcode] : smileyToShortcode) {
    CheckEntry({smiley, shortcode}, "smileyToShortcode");
    const std::string* emoji = nullptr;
    if (!IsShortcode(shortcode, shortcodeCount, emoji)) {
      ThrowHelper::ArgumentException("Invalid smiley target: " + shortcode +
                                         " is not present in the emoji shortcodes dictionary",
                                     "smileyToShortcode");
    }
    AddOpeningCharacter(smiley);
    // The braces copy the emoji text out of the tree before the insertion begins, so the pointer
    // need not survive a change to the tree's storage. A key already there, be it a shortcode or
    // an earlier smiley, is refused and ends construction with an error.
    if (!PrefixTree.TryInsert({smiley, *emoji}, InsertionBehavior::None)) {
      ThrowHelper::ArgumentException(
          "Smiley " + smiley + " is already present in the emoji mapping", "smileyToShortcode");
    }
  }
}

// Keeps OpeningCharacters and SecondCharacters in step: the same index in both belongs to the same
// first character, so they must grow together. For example, ":)" finds or adds ':' and then sets
// bit 41, the code of ')', in its set.
void EmojiMapping::AddOpeningCharacter(const std::string& key) {
  const Helpers::Utf8Char first = CharHelper::DecodeUtf8(key, 0);
  auto found = std::find(OpeningCharacters.begin(), OpeningCharacters.end(), first.CodePoint);
  if (found == OpeningCharacters.end()) {
    OpeningCharacters.push_back(first.CodePoint);
    SecondCharacters.emplace_back();
    // The push may have moved the storage, which would leave the old iterator dangling, so it is
    // taken anew.
    found = OpeningCharacters.end() - 1;
  }
  std::bitset<128>& seconds =
      SecondCharacters[static_cast<std::size_t>(found - OpeningCharacters.begin())];
  // Counts at least one byte, so the second position is never the first again, even for a decoded
  // length of 0.
  const auto length = static_cast<std::size_t>(std::max(first.Length, 1));
  if (key.size() <= length) {
    // A key of a single character can have anything after it, so every bit is set.
    seconds.set();
  } else if (const auto second = static_cast<unsigned char>(key[length]); second < 0x80) {
    // Bytes from 0x80 up have no bit in the set and leave it unchanged.
    seconds.set(second);
  }
}

// The tree holds the shortcodes first, so a stored pair before `shortcodeCount` is one of them
// (an earlier smiley spelled like a shortcode is not a target).
bool EmojiMapping::IsShortcode(const std::string& key, std::size_t shortcodeCount,
                               const std::string*& emoji) const {
  const Helpers::CompactPrefixTree<std::string>::KeyValuePair* match = nullptr;
  if (!PrefixTree.TryMatchExact(key, match)) return false;
  // The distance from the first pair is the match's place in the tree. With 3 shortcodes, places 0
  // to 2 pass and place 3, the first smiley, does not.
  if (static_cast<std::size_t>(match - PrefixTree.begin()) >= shortcodeCount) return false;
  // Points into the tree, not at a copy, and is set only on success.
  emoji = &match->second;
  return true;
}

EmojiMapping::Dictionary EmojiMapping::GetDefaultEmojiShortcodeToUnicode() {
  Dictionary dictionary;
  dictionary.reserve(EmojiShortcodeCount);
  for (const EmojiShortcode& row : EmojiShortcodes) {
    // Copies the table's text into strings that the dictionary owns.
    dictionary.emplace_back(row.Shortcode, row.Emoji);
  }
  return dictionary;
}

EmojiMapping::Dictionary EmojiMapping::GetDefaultSmileyToEmojiShortcode() {
  Dictionary dictionary;
  dictionary.reserve(std::size(DefaultSmileys));
  for (const SmileyRow& row : DefaultSmileys) dictionary.emplace_back(row.Smiley, row.Shortcode);
  return dictionary;
}

// The local static is built by the first call, once even if several threads arrive together, and
// later calls return the same object.
const std::shared_ptr<const EmojiMapping>& EmojiMapping::DefaultEmojiAndSmileyMapping() {
  static const std::shared_ptr<const EmojiMapping> mapping = std::make_shared<const EmojiMapping>(
      GetDefaultEmojiShortcodeToUnicode(), GetDefaultSmileyToEmojiShortcode());
  return mapping;
}

// The empty smiley dictionary skips the constructor's second loop, so the tree holds shortcodes
// only. This static is separate from the one above, so using one mapping does not build the other.
const std::shared_ptr<const EmojiMapping>& EmojiMapping::DefaultEmojiOnlyMapping() {
  static const std::shared_ptr<const EmojiMapping> mapping =
      std::make_shared<const EmojiMapping>(GetDefaultEmojiShortcodeToUnicode(), Dictionary());
  return mapping;
}

}  // namespace Zarodor::Extensions::Emoji
