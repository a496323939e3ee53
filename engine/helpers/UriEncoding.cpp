/*
 * Percent-encodes the bytes of an address that a URI cannot hold, in a single pass. EncodeForUri
 * first finds the scheme and the authority, because brackets stay only inside the authority, then
 * decides byte by byte whether to copy or escape. Text that needs no escape comes back unchanged.
 */
#include "engine/helpers/UriEncoding.h"

#include <algorithm>
#include <array>

#include "engine/helpers/CharHelper.h"

namespace Zarodor::Helpers {

namespace {

// The characters a URI holds as they are (brackets only around an IP literal host, '#' once).
constexpr std::array<bool, 128> BuildUriCharacters() {
  std::array<bool, 128> allowed{};
  for (char c : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
                                 "-._~:/?#[]@!$&'()*+,;=")) {
    allowed[static_cast<unsigned char>(c)] = true;
  }
  return allowed;
}

// '%' is absent, so EncodeForUri must judge it by what follows.
constexpr std::array<bool, 128> UriCharacters = BuildUriCharacters();

bool IsHex(char c) noexcept {
  // Setting bit 0x20 maps 'A'..'F' to 'a'..'f'.
  const char lower = static_cast<char>(c | 0x20);
  return CharHelper::IsAsciiDigit(c) || (lower >= 'a' && lower <= 'f');
}

// The length of the scheme before the first ':'; 0 when the text does not start with one.
std::size_t SchemeLength(std::string_view text) noexcept {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || !UriEncoding::IsScheme(text.substr(0, colon))) return 0;
  return colon;
}

void AppendEscaped(std::string& out, unsigned char c) {
  out += '%';
  out += CharHelper::UpperHexDigits[c >> 4];
  out += CharHelper::UpperHexDigits[c & 0xF];
}

}  // namespace

bool UriEncoding::IsScheme(std::string_view text) noexcept {
  if (text.empty() || !CharHelper::IsAsciiLetter(text[0])) return false;
  return std::all_of(text.begin() + 1, text.end(), [](char c) {
    return CharHelper::IsAsciiLetterOrDigit(c) || c == '+' || c == '.' || c == '-';
  });
}

std::size_t UriEncoding::AuthorityEnd(std::string_view text, std::size_t start) noexcept {
  // start must not exceed text.size(), since substr would throw and this function is noexcept.
  if (text.substr(start, 2) != "//") return start;
  const std::size_t end = text.find_first_of("/?#", start + 2);
  return end == std::string_view::npos ? text.size() : end;
}

std::string UriEncoding::EncodeForUri(std::string_view text) {
  const std::size_t scheme = SchemeLength(text);
  const std::size_t authorityStart = scheme == 0 ? 0 : scheme + 1;
  const std::size_t authorityEnd = AuthorityEnd(text, authorityStart);
  std::string encoded;
  encoded.reserve(text.size() + 16);
  bool seenHash = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    bool keep = byte < 128 && UriCharacters[byte];
    if (c == '%') {
      // "%20" stays, while "%4" at the end becomes "%254".
      keep = i + 2 < text.size() && IsHex(text[i + 1]) && IsHex(text[i + 2]);
    } else if (c == '#') {
      // "a#b#c" becomes "a#b%23c".
      keep = !seenHash;
      seenHash = true;
    } else if (c == '[' || c == ']') {
      keep = i >= authorityStart && i < authorityEnd;
    }
    if (keep) {
      encoded += c;
    } else {
      AppendEscaped(encoded, byte);
    }
  }
  return encoded;
}

}  // namespace Zarodor::Helpers
