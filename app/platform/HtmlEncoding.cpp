/*
 * Encodes UTF-8 text for HTML in a single pass that decodes one character per turn and appends its
 * entity, its decimal reference, a replacement character or its own bytes.
 */
#include "app/platform/HtmlEncoding.h"

#include <unicode/utf8.h>

#include <cstdint>

namespace pelvar::Platform {
namespace {

void AppendReference(std::string& out, UChar32 c) {
  out += "&#";
  out += std::to_string(c);
  out += ';';
}

}  // namespace

std::string HtmlEncode(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t at = 0; at < length;) {
    const int32_t start = at;
    UChar32 c = 0;
    // Moves at past the sequence just read and makes c negative if it is ill-formed, so start to
    // at spans exactly this character's bytes.
    U8_NEXT(text.data(), at, length, c);
    switch (c) {
      case '<':
        out += "&lt;";
        continue;
      case '>':
        out += "&gt;";
        continue;
      case '"':
        out += "&quot;";
        continue;
      case '&':
        out += "&amp;";
        continue;
      case '\'':
        out += "&#39;";
        continue;
      default:
        break;
    }
    if (c < 0) {
      out += "\xEF\xBF\xBD";
    } else if ((c >= 0xA0 && c <= 0xFF) || c > 0xFFFF) {
      // U+1F600, four bytes in UTF-8, comes out as "&#128512;".
      AppendReference(out, c);
    } else {
      out.append(
          text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(at - start)));
    }
  }
  return out;
}

}  // namespace pelvar::Platform
