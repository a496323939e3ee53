#pragma once

#include <string>

namespace Zarodor::Extensions::MediaLinks {

class MediaUri;

/// A video or music service whose pages an image link may point to: it tells the address of
/// the service's embeddable player for such a page.
class IHostProvider {
 public:
  virtual ~IHostProvider() = default;

  /// A class added to the iframe; may be empty.
  virtual const std::string& Class() const noexcept = 0;
  /// Whether the iframe gets the allowfullscreen attribute.
  virtual bool AllowFullScreen() const noexcept = 0;

  /// True, with the player's address in `iframeUrl`, when `uri` is a page of this service.
  /// `isSchemaRelative`: the address was written without a scheme ("//host/…") and is read as
  /// https.
  virtual bool TryHandle(const MediaUri& uri, bool isSchemaRelative,
                         std::string& iframeUrl) const = 0;
};

}  // namespace Zarodor::Extensions::MediaLinks
