#pragma once

#include <string_view>

#include "engine/helpers/Arena.h"
#include "engine/syntax/inlines/LiteralInline.h"

namespace Zarodor::Extensions::Emoji {

/// An emoji that a shortcode or smiley stood for. It is text like any literal: its content is
/// the emoji itself, rendered (and used for heading identifiers) as a literal is.
class EmojiInline : public Syntax::Inlines::LiteralInline {
 public:
  /// `emoji` must live as long as the document.
  explicit EmojiInline(std::string_view emoji) noexcept : LiteralInline(emoji) {}

  /// The shortcode or smiley as written.
  std::string_view Match;
};

}  // namespace Zarodor::Extensions::Emoji

// Holds only views and tree links: the arena need not run its destructor.
template <>
inline constexpr bool
    Zarodor::Helpers::ArenaSkipsDestructor<Zarodor::Extensions::Emoji::EmojiInline> = true;
