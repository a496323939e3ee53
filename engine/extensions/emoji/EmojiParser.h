#pragma once

#include <memory>

#include "engine/extensions/emoji/EmojiMapping.h"
#include "engine/helpers/StringSlice.h"
#include "engine/parsers/InlineParser.h"

namespace Zarodor::Extensions::Emoji {

/// Replaces the longest shortcode or smiley of its mapping that starts after white space (or at
/// the start of the text) by an `EmojiInline`.
class EmojiParser : public Parsers::InlineParser {
 public:
  /// Opens at the first characters of the mapping's keys. A null mapping raises
  /// ArgumentNullException "emojiMapping".
  explicit EmojiParser(std::shared_ptr<const EmojiMapping> emojiMapping);

  bool Match(Parsers::InlineProcessor& processor, Helpers::StringSlice& slice) override;

  /// The ASCII characters that follow `opening` in no key of the mapping.
  std::bitset<128> RefusedBeforeOpening(char32_t opening) const override;

 private:
  std::shared_ptr<const EmojiMapping> mapping_;
};

}  // namespace Zarodor::Extensions::Emoji
