#pragma once

#include <string>
#include <string_view>

namespace pelvar::StringExt {

// A text of at most max characters (code points) unchanged; a longer one as its first and last
// max/2 characters around "...".
std::string HeadAndTail(std::string_view text, int max);

}  // namespace pelvar::StringExt
