#pragma once

#include <string>
#include <string_view>

namespace pelvar::StringExt {

// A text of at most max characters (code points) unchanged; a longer one as its first and last
// max/2 characters around "...".
std::string HeadAndTail(std::string_view text, int max);

// The text between two double quotes, as it is (nothing escaped). Built by appending: g++ 12 at
// -O3 takes `"\"" + text` for an overlapping copy and warns.
std::string Quoted(std::string_view text);

// The text without its leading and trailing white space, Unicode's as well as ASCII's. A byte
// that is no valid UTF-8 stops the trimming on its side.
std::string_view Trim(std::string_view text);

}  // namespace pelvar::StringExt
