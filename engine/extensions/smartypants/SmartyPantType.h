#pragma once

#include <cstdint>

namespace Zarodor::Extensions::SmartyPants {

/// What a typographic token stands for.
enum class SmartyPantType : std::int32_t {
  Quote = 1,             // ' that did not pair
  LeftQuote = 2,         // opening '
  RightQuote = 3,        // closing '
  DoubleQuote = 4,       // " or '' that did not pair
  LeftDoubleQuote = 5,   // opening " or ''
  RightDoubleQuote = 6,  // closing " or ''
  LeftAngleQuote = 7,    // <<
  RightAngleQuote = 8,   // >>
  Ellipsis = 9,          // ...
  Dash2 = 10,            // --
  Dash3 = 11,            // ---
};

}  // namespace Zarodor::Extensions::SmartyPants
