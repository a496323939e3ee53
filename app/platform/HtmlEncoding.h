#pragma once

#include <string>
#include <string_view>

namespace pelvar::Platform {

// Text made safe inside HTML as the usual web encoders make it: '<', '>', '"', '&' and '\'' as
// "&lt;", "&gt;", "&quot;", "&amp;" and "&#39;"; U+00A0 to U+00FF and every character above
// U+FFFF as a decimal character reference ("&#233;"); every ill-formed UTF-8 sequence as one
// U+FFFD; everything else unchanged.
std::string HtmlEncode(std::string_view text);

}  // namespace pelvar::Platform
