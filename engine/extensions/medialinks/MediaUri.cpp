#include "engine/extensions/medialinks/MediaUri.h"

#include <uriparser/Uri.h>

#include <array>
#include <cstdint>

#include "engine/helpers/CharHelper.h"
#include "engine/helpers/LinkHelper.h"

namespace Zarodor::Extensions::MediaLinks {

namespace {

constexpr std::string_view HexDigits = "0123456789ABCDEF";

// The characters a URI holds as they are (brackets only around an IP literal host, '#' once).
constexpr std::array<bool, 128> BuildUriCharacters() {
  std::array<bool, 128> allowed{};
  for (char c : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
                                 "-._~:/?#[]@!$&'()*+,;=")) {
    allowed[static_cast<unsigned char>(c)] = true;
  }
  return allowed;
}

constexpr std::array<bool, 128> UriCharacters = BuildUriCharacters();

bool IsHex(char c) noexcept {
  const char lower = static_cast<char>(c | 0x20);
  return (c >= '0' && c <= '9') || (lower >= 'a' && lower <= 'f');
}

bool IsAsciiLetter(char c) noexcept { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

int HexValue(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  return (c | 0x20) - 'a' + 10;
}

// The length of the scheme before the first ':' (letter, then letters, digits, '+', '-', '.');
// 0 when the text does not start with one.
std::size_t SchemeLength(std::string_view text) noexcept {
  if (text.empty() || !IsAsciiLetter(text[0])) return 0;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ':') return i;
    if (!IsAsciiLetter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return 0;
  }
  return 0;
}

// Where the authority after "//" ends, or `start` when the text has none there.
std::size_t AuthorityEnd(std::string_view text, std::size_t start) noexcept {
  if (text.substr(start, 2) != "//") return start;
  const std::size_t end = text.find_first_of("/?#", start + 2);
  return end == std::string_view::npos ? text.size() : end;
}

void AppendEscaped(std::string& out, unsigned char c) {
  out += '%';
  out += HexDigits[c >> 4];
  out += HexDigits[c & 0xF];
}

// `text` with every character a URI cannot hold percent-encoded: non-ASCII bytes, spaces and
// controls, a '%' that starts no escape, a second '#', brackets outside the authority.
std::string EncodeForUri(std::string_view text) {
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
      keep = i + 2 < text.size() && IsHex(text[i + 1]) && IsHex(text[i + 2]);
    } else if (c == '#') {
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

std::string PercentDecode(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && IsHex(text[i + 1]) && IsHex(text[i + 2])) {
      decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

// The ASCII (lower-case) form of a host name, as the HTML renderer maps hosts it writes; empty
// when the mapping rejects it.
std::string AsciiHost(std::string_view host) {
  std::string ascii;
  return Helpers::LinkHelper::TryHostToAscii(host, ascii) ? ascii : std::string();
}

std::string_view RangeText(const UriTextRangeA& range) noexcept {
  if (range.first == nullptr || range.afterLast == nullptr) return {};
  return std::string_view(range.first, static_cast<std::size_t>(range.afterLast - range.first));
}

}  // namespace

std::optional<MediaUri> MediaUri::TryCreate(std::string_view text) {
  MediaUri uri;
  uri.text_ = EncodeForUri(text);
  const char* first = uri.text_.c_str();
  UriUriA parsed{};
  const char* errorPos = nullptr;
  if (uriParseSingleUriExA(&parsed, first, first + uri.text_.size(), &errorPos) != URI_SUCCESS) {
    uriFreeUriMembersA(&parsed);
    return std::nullopt;
  }
  for (char c : RangeText(parsed.scheme)) uri.scheme_ += Helpers::CharHelper::ToLowerAscii(c);
  const std::string_view hostText = RangeText(parsed.hostText);
  uri.host_ = AsciiHost(PercentDecode(hostText));
  const std::size_t hostStart =
      hostText.empty() ? 0 : static_cast<std::size_t>(hostText.data() - first);
  uriFreeUriMembersA(&parsed);

  // The path and query by the URI's own grammar: after the scheme and authority, up to '?' or
  // '#', then up to '#'.
  const std::string_view encoded = uri.text_;
  const std::size_t authorityStart = uri.scheme_.empty() ? 0 : uri.scheme_.size() + 1;
  const std::size_t pathStart = AuthorityEnd(encoded, authorityStart);
  const bool hasAuthority = pathStart != authorityStart;
  std::size_t pathEnd = encoded.find_first_of("?#", pathStart);
  if (pathEnd == std::string_view::npos) pathEnd = encoded.size();
  uri.path_.assign(encoded.substr(pathStart, pathEnd - pathStart));
  if (hasAuthority && uri.path_.empty()) uri.path_.push_back('/');
  if (pathEnd < encoded.size() && encoded[pathEnd] == '?') {
    const std::size_t queryEnd = encoded.find('#', pathEnd);
    uri.query_.assign(encoded.substr(
        pathEnd, queryEnd == std::string_view::npos ? std::string_view::npos : queryEnd - pathEnd));
  }
  // The whole text names the host as it is written on the wire.
  if (!uri.host_.empty()) uri.text_.replace(hostStart, hostText.size(), uri.host_);
  return uri;
}

std::string MediaUri::UnescapedPath() const { return PercentDecode(path_); }

}  // namespace Zarodor::Extensions::MediaLinks
