#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/extensions/medialinks/IHostProvider.h"

namespace Zarodor::Extensions::MediaLinks {

/// Compares and hashes texts ordinally without regard to case (each code point by its simple
/// upper-case mapping), for the file-extension table.
struct IgnoreCaseHash {
  std::size_t operator()(std::string_view text) const;
};
struct IgnoreCaseEqual {
  bool operator()(std::string_view left, std::string_view right) const;
};

/// File extension, with its dot, to MIME type; keys compare without regard to case.
using ExtensionToMimeTypeMap =
    std::unordered_map<std::string, std::string, IgnoreCaseHash, IgnoreCaseEqual>;

/// How media links are written. Each object has its own table and provider list.
class MediaOptions {
 public:
  /// The defaults: 500 by 281, no class, controls on, the known file types and providers.
  MediaOptions();

  /// The width attribute value.
  std::string Width = "500";
  /// The height attribute value (video and iframe only).
  std::string Height = "281";
  /// A class added to every media element when not empty.
  std::string Class;
  /// The audio and video file types recognised by their extension.
  ExtensionToMimeTypeMap ExtensionToMimeType;
  /// The services asked, in order, for an embed address.
  std::vector<std::shared_ptr<IHostProvider>> Hosts;
  /// Audio and video elements get the controls attribute (with an empty value).
  bool AddControlsProperty = true;
};

}  // namespace Zarodor::Extensions::MediaLinks
