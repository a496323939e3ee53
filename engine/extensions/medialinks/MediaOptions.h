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
  using is_transparent = void;  // looked up by views, with no key text made
  std::size_t operator()(std::string_view text) const;
};
struct IgnoreCaseEqual {
  using is_transparent = void;
  bool operator()(std::string_view left, std::string_view right) const;
};

/// File extension, with its dot, to MIME type; keys compare without regard to case.
///
/// Options are made for every pipeline, so the default table is built once and shared by every
/// map made from it until one of them is changed: the first change copies it (copy on write).
class ExtensionToMimeTypeMap {
 public:
  using Map = std::unordered_map<std::string, std::string, IgnoreCaseHash, IgnoreCaseEqual>;
  using const_iterator = Map::const_iterator;

  /// An empty table.
  ExtensionToMimeTypeMap();

  /// The audio and video file types known by default (62 of them).
  static ExtensionToMimeTypeMap Defaults();

  const_iterator begin() const noexcept { return map_->begin(); }
  const_iterator end() const noexcept { return map_->end(); }
  std::size_t size() const noexcept { return map_->size(); }
  bool empty() const noexcept { return map_->empty(); }
  const_iterator find(std::string_view extension) const;
  /// The type of `extension`; std::out_of_range when there is none.
  const std::string& at(std::string_view extension) const;

  /// The type of `extension`, added empty when there is none.
  std::string& operator[](std::string_view extension);
  /// Removes `extension`; the number of entries removed (0 or 1).
  std::size_t erase(std::string_view extension);

 private:
  explicit ExtensionToMimeTypeMap(std::shared_ptr<Map> map) : map_(std::move(map)) {}
  Map& Own();

  std::shared_ptr<Map> map_;
};

/// How media links are written. Each object has its own table and provider list (the table
/// shares its storage until changed).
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
