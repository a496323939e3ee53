#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Zarodor::Helpers {

/// Addresses as authors write them in Markdown, made fit for a URI parser.
///
/// A link or image destination may hold spaces, non-ASCII characters, a stray '%' and ASCII
/// characters that no URI holds; a URI parser refuses such text, so whatever needs the address's
/// structure (resolving it against a base, reading its host) encodes it here first.
class UriEncoding {
 public:
  UriEncoding() = delete;

  /// `text` with every character a URI cannot hold percent-encoded: non-ASCII bytes, spaces and
  /// controls, '"', '<', '>', '\\', '^', '`', '{', '|', '}', a '%' that starts no escape, a
  /// second '#', and brackets outside the authority. Escapes already there are kept.
  static std::string EncodeForUri(std::string_view text);

  /// Whether `text` is a URI scheme: an ASCII letter, then ASCII letters, digits, "+", "." and
  /// "-" (an autolink further asks for 2 to 32 characters).
  static bool IsScheme(std::string_view text) noexcept;

  /// Where the authority that "//" opens at `start` ends (at the next '/', '?' or '#', or the
  /// end), or `start` itself when no "//" stands there.
  static std::size_t AuthorityEnd(std::string_view text, std::size_t start) noexcept;
};

}  // namespace Zarodor::Helpers
