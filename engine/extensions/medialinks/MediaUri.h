#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Zarodor::Extensions::MediaLinks {

/// An image address read as an absolute or relative URI, as the media providers look at it.
///
/// Addresses in Markdown may hold spaces, non-ASCII characters and stray '%' signs that a URI
/// cannot: those are percent-encoded before parsing, so the parts below are in encoded form
/// (except the unescaped path and the host). The host is the ASCII form of an international
/// name, lower-cased.
class MediaUri {
 public:
  /// The parsed form of `text`, or none when it is no URI even after encoding.
  static std::optional<MediaUri> TryCreate(std::string_view text);

  /// Whether the address has a scheme.
  bool IsAbsoluteUri() const noexcept { return !scheme_.empty(); }
  /// The scheme, lower-cased; empty for a relative address.
  const std::string& Scheme() const noexcept { return scheme_; }
  /// The host in ASCII, lower-cased; empty when there is none or it is no valid host name.
  const std::string& Host() const noexcept { return host_; }
  /// The path in encoded form; "/" for an address with an authority and no path.
  const std::string& AbsolutePath() const noexcept { return path_; }
  /// The path with its percent escapes decoded.
  std::string UnescapedPath() const;
  /// The query with its leading '?', or empty.
  const std::string& Query() const noexcept { return query_; }
  /// The whole address in encoded form, with the host in its ASCII form.
  const std::string& ToString() const noexcept { return text_; }

 private:
  MediaUri() = default;

  std::string text_;
  std::string scheme_;
  std::string host_;
  std::string path_;
  std::string query_;
};

}  // namespace Zarodor::Extensions::MediaLinks
