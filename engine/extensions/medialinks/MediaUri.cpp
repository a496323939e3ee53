/*
 * Splits an image address into scheme, host, path and query for the media providers. TryCreate
 * encodes the text, lets uriparser check it and find the scheme and host, then cuts out path and
 * query by position and finally writes the ASCII host back into the whole text.
 */
#include "engine/extensions/medialinks/MediaUri.h"

#include <uriparser/Uri.h>

#include <cstdint>

#include "engine/helpers/CharHelper.h"
#include "engine/helpers/LinkHelper.h"
#include "engine/helpers/UriEncoding.h"

namespace Zarodor::Extensions::MediaLinks {

namespace {

bool IsHex(char c) noexcept {
  // Setting bit 0x20 turns 'A' to 'F' into lower case, so one range test covers both.
  const char lower = static_cast<char>(c | 0x20);
  return (c >= '0' && c <= '9') || (lower >= 'a' && lower <= 'f');
}

// Needs a character that IsHex accepts; 'C' gives 'c' - 'a' + 10 = 12.
int HexValue(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  return (c | 0x20) - 'a' + 10;
}

std::string PercentDecode(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // "%4D" becomes 4 * 16 + 13 = 77, 'M'. A '%' without two hex digits after it is kept as it
    // stands, and decoded output is not decoded again.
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
  uri.text_ = Helpers::UriEncoding::EncodeForUri(text);
  const char* first = uri.text_.c_str();
  UriUriA parsed{};
  const char* errorPos = nullptr;
  if (uriParseSingleUriExA(&parsed, first, first + uri.text_.size(), &errorPos) != URI_SUCCESS) {
    uriFreeUriMembersA(&parsed);
    return std::nullopt;
  }
  for (char c : RangeText(parsed.scheme)) uri.scheme_ += Helpers::CharHelper::ToLowerAscii(c);
  const std::string_view hostText = RangeText(parsed.hostText);
  // Encoding may have escaped a non-ASCII host, so the escapes are undone before the name is
  // mapped.
  uri.host_ = AsciiHost(PercentDecode(hostText));
  // Kept as an offset, for the replacement at the end.
  const std::size_t hostStart =
      hostText.empty() ? 0 : static_cast<std::size_t>(hostText.data() - first);
  uriFreeUriMembersA(&parsed);

  // The path and query by the URI's own grammar: after the scheme and authority, up to '?' or
  // '#', then up to '#'.
  const std::string_view encoded = uri.text_;
  const std::size_t authorityStart = uri.scheme_.empty() ? 0 : uri.scheme_.size() + 1;
  const std::size_t pathStart = Helpers::UriEncoding::AuthorityEnd(encoded, authorityStart);
  const bool hasAuthority = pathStart != authorityStart;
  // For "a/b.mp4?t=5#x" the path is bytes 0 to 6 and the query "?t=5" starts at 7. A '?' after '#'
  // belongs to the fragment and gives no query.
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
