/*
 * Fills the table from token kind to HTML text with one entry for each `SmartyPantType`; lookups
 * fall back to a default-built copy of it.
 */
#include "engine/extensions/smartypants/SmartyPantOptions.h"

namespace Zarodor::Extensions::SmartyPants {

// A kind added to the enum needs an entry here too, or the renderer's fallback finds nothing and
// writes empty text.
SmartyPantOptions::SmartyPantOptions()
    : Replacements{
          {SmartyPantType::Quote, "'"},
          {SmartyPantType::DoubleQuote, "\""},
          {SmartyPantType::LeftQuote, "&lsquo;"},
          {SmartyPantType::RightQuote, "&rsquo;"},
          {SmartyPantType::LeftDoubleQuote, "&ldquo;"},
          {SmartyPantType::RightDoubleQuote, "&rdquo;"},
          {SmartyPantType::LeftAngleQuote, "&laquo;"},
          {SmartyPantType::RightAngleQuote, "&raquo;"},
          {SmartyPantType::Ellipsis, "&hellip;"},
          {SmartyPantType::Dash2, "&ndash;"},
          {SmartyPantType::Dash3, "&mdash;"},
      } {}

}  // namespace Zarodor::Extensions::SmartyPants
