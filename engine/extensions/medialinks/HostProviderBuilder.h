#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/extensions/medialinks/IHostProvider.h"

namespace Zarodor::Extensions::MediaLinks {

class MediaUri;

/// The built-in video and music services and the pieces their embed addresses are made of.
class HostProviderBuilder {
 public:
  HostProviderBuilder() = delete;

  /// Builds an embed address from a page address; none (or empty) when the page is not one
  /// the service embeds.
  using UrlBuilderFunction = std::function<std::optional<std::string>(const MediaUri&)>;

  /// A service known by its host name and an address builder.
  class DelegateProvider : public IHostProvider {
   public:
    DelegateProvider(std::string hostPrefix, UrlBuilderFunction urlBuilder, std::string className,
                     bool allowFullScreen);

    /// The service's host: a page's host must be this name or end in '.' and this name
    /// (compared without regard to case), so that "www.youtube.com.evil.example" is no
    /// YouTube page.
    std::string HostPrefix;
    /// Makes the embed address.
    UrlBuilderFunction UrlBuilder;

    const std::string& Class() const noexcept override { return class_; }
    bool AllowFullScreen() const noexcept override { return allowFullScreen_; }

    /// The host test, then `UrlBuilder`; true for a non-empty address.
    bool TryHandle(const MediaUri& uri, bool isSchemaRelative,
                   std::string& iframeUrl) const override;

   private:
    std::string class_;
    bool allowFullScreen_;
  };

  /// What separates the parts of a query.
  static constexpr std::array<char, 1> QuerySeparator = {'&'};

  /// The six built-in providers, in the order they are asked: YouTube shorts, YouTube,
  /// YouTube's short links, Vimeo, Yandex Music, Odnoklassniki. Made once, read only.
  static const std::vector<std::shared_ptr<IHostProvider>>& KnownHosts();

  /// The query after its '?', split at '&', without empty parts.
  static std::vector<std::string_view> SplitQuery(const MediaUri& uri);

  /// The YouTube embed address of a video, with "?start=" and `start` when that is not empty;
  /// none for an empty id.
  static std::optional<std::string> BuildYouTubeIframeUrl(std::optional<std::string_view> id,
                                                          std::optional<std::string_view> start);

  /// "/shorts/ID" pages.
  static std::optional<std::string> YouTubeShort(const MediaUri& uri);
  /// "/embed/…" pages as they are; "/watch?v=ID&t=START" pages.
  static std::optional<std::string> YouTube(const MediaUri& uri);
  /// Short links: "/ID?t=START".
  static std::optional<std::string> YouTubeShortened(const MediaUri& uri);
  /// The last path segment is the video.
  static std::optional<std::string> Vimeo(const MediaUri& uri);
  /// "/album/ALBUM/track/TRACK" pages.
  static std::optional<std::string> Yandex(const MediaUri& uri);
  /// The last path segment is the video.
  static std::optional<std::string> Odnoklassniki(const MediaUri& uri);
};

}  // namespace Zarodor::Extensions::MediaLinks
