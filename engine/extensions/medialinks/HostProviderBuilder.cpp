/*
 * Turns the page addresses of known video and music services into the addresses of their
 * embeddable players. A provider pairs a host name with a builder function: the host test runs
 * first, then the builder reads the path or query and either returns an address or declines.
 * Declining is ordinary, since two providers share one host and each takes only its own kind of
 * page. The builders keep no state, and the provider list is built once and then shared.
 */
#include "engine/extensions/medialinks/HostProviderBuilder.h"

#include <utility>

#include "engine/extensions/medialinks/MediaUri.h"
#include "engine/helpers/CharHelper.h"

namespace Zarodor::Extensions::MediaLinks {

namespace {

constexpr std::string_view YouTubeHost = "www.youtube.com";
constexpr std::string_view YouTubeShortLinkHost = "youtu.be";
constexpr std::string_view VimeoHost = "vimeo.com";
constexpr std::string_view YandexMusicHost = "music.yandex.ru";
constexpr std::string_view OdnoklassnikiHost = "ok.ru";

// The builders append the id directly to these, so each must keep its final '/'.
constexpr std::string_view YouTubeEmbedBase = "https://www.youtube.com/embed/";
constexpr std::string_view VimeoPlayerBase = "https://player.vimeo.com/video/";
constexpr std::string_view YandexMusicIframeBase = "https://music.yandex.ru/iframe/#track/";
constexpr std::string_view OdnoklassnikiEmbedBase = "https://ok.ru/videoembed/";

bool EqualsIgnoreAsciiCase(std::string_view left, std::string_view right) noexcept {
  if (left.size() != right.size()) return false;
  for (std::size_t i = 0; i < left.size(); ++i) {
    if (Helpers::CharHelper::ToLowerAscii(left[i]) != Helpers::CharHelper::ToLowerAscii(right[i]))
      return false;
  }
  return true;
}

bool StartsWithIgnoreAsciiCase(std::string_view text, std::string_view prefix) noexcept {
  return text.size() >= prefix.size() &&
         EqualsIgnoreAsciiCase(text.substr(0, prefix.size()), prefix);
}

// The host is `name` or a sub-domain of it.
bool IsHostOrSubdomain(std::string_view host, std::string_view name) noexcept {
  // The size test keeps the subtractions below from wrapping around. An empty name would otherwise
  // be a suffix of every host.
  if (name.empty() || host.size() < name.size()) return false;
  if (!EqualsIgnoreAsciiCase(host.substr(host.size() - name.size()), name)) return false;
  // With "vimeo.com" (9 characters), "player.vimeo.com" (16) has '.' at index 6 and passes, while
  // "notvimeo.com" (12) has 't' at index 2 and fails.
  return host.size() == name.size() || host[host.size() - name.size() - 1] == '.';
}

// "/path" or "/path/…": the path names that page or one below it.
bool IsPathOrBelow(std::string_view path, std::string_view page) noexcept {
  // The character after the page name decides: "/watch/x" passes, "/watchlist" does not. Equal
  // sizes are tested first, so the index stays in range.
  return StartsWithIgnoreAsciiCase(path, page) &&
         (path.size() == page.size() || path[page.size()] == '/');
}

// The rest of the first part that starts with `key` ("v=", "t="), or none.
std::optional<std::string_view> QueryValue(const std::vector<std::string_view>& parts,
                                           std::string_view key) {
  for (std::string_view part : parts) {
    // A key with nothing after it gives an empty value, not none, so callers must test for both.
    if (part.starts_with(key)) return part.substr(key.size());
  }
  return std::nullopt;
}

// The unescaped path without its leading '/', split at '/' (empty parts kept).
std::vector<std::string> PathSegments(const MediaUri& uri) {
  std::string path = uri.UnescapedPath();
  if (!path.empty() && path.front() == '/') path.erase(0, 1);
  std::vector<std::string> segments;
  std::size_t start = 0;
  // At least one segment is always pushed, even for an empty path, so callers may use back()
  // untested. "/album/12/track/34" gives "album", "12", "track", "34"; a trailing '/' gives an
  // empty last segment.
  for (;;) {
    const std::size_t slash = path.find('/', start);
    if (slash == std::string::npos) {
      segments.push_back(path.substr(start));
      return segments;
    }
    segments.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
}

/// The player's address for the video named by the path's last segment; none when that is empty
/// ("https://vimeo.com/", "https://ok.ru/video/"), which names no video to play.
std::optional<std::string> PlayerForLastSegment(std::string_view playerBase, const MediaUri& uri) {
  // Earlier segments are ignored: "/channels/staff/123" yields "123".
  const std::string id = PathSegments(uri).back();
  if (id.empty()) return std::nullopt;
  return std::string(playerBase) + id;
}

}  // namespace

HostProviderBuilder::DelegateProvider::DelegateProvider(std::string hostPrefix,
                                                        UrlBuilderFunction urlBuilder,
                                                        std::string className, bool allowFullScreen)
    : HostPrefix(std::move(hostPrefix)),
      UrlBuilder(std::move(urlBuilder)),
      class_(std::move(className)),
      allowFullScreen_(allowFullScreen) {}

bool HostProviderBuilder::DelegateProvider::TryHandle(const MediaUri& uri,
                                                      bool /*isSchemaRelative*/,
                                                      std::string& iframeUrl) const {
  // Cleared first, so a refused address leaves no text from an earlier call behind.
  iframeUrl.clear();
  // `UrlBuilder` is a public field and may hold no function; calling an empty std::function would
  // throw.
  if (!IsHostOrSubdomain(uri.Host(), HostPrefix) || !UrlBuilder) return false;
  std::optional<std::string> built = UrlBuilder(uri);
  if (!built.has_value() || built->empty()) return false;
  iframeUrl = std::move(*built);
  return true;
}

const std::vector<std::shared_ptr<IHostProvider>>& HostProviderBuilder::KnownHosts() {
  // The static local is initialized on the first call only, and the returned reference stays valid
  // until the program's statics are destroyed.
  static const std::vector<std::shared_ptr<IHostProvider>> hosts = [] {
    auto provider = [](std::string_view host, UrlBuilderFunction builder,
                       std::string_view className,
                       bool allowFullScreen) -> std::shared_ptr<IHostProvider> {
      return std::make_shared<DelegateProvider>(std::string(host), std::move(builder),
                                                std::string(className), allowFullScreen);
    };
    return std::vector<std::shared_ptr<IHostProvider>>{
        provider(YouTubeHost, &YouTubeShort, "youtubeshort", /*allowFullScreen=*/true),
        provider(YouTubeHost, &YouTube, "youtube", /*allowFullScreen=*/true),
        provider(YouTubeShortLinkHost, &YouTubeShortened, "youtube", /*allowFullScreen=*/true),
        provider(VimeoHost, &Vimeo, "vimeo", /*allowFullScreen=*/true),
        provider(YandexMusicHost, &Yandex, "yandex", /*allowFullScreen=*/false),
        provider(OdnoklassnikiHost, &Odnoklassniki, "odnoklassniki", /*allowFullScreen=*/true),
    };
  }();
  return hosts;
}

// The parts are views, not copies, and must not outlive the text behind the address's query.
// "?v=a&&t=5" gives "v=a" and "t=5".
std::vector<std::string_view> HostProviderBuilder::SplitQuery(const MediaUri& uri) {
  std::string_view query = uri.Query();
  if (const std::size_t mark = query.find('?'); mark != std::string_view::npos) {
    query.remove_prefix(mark + 1);
  }
  // The array has no terminating null, so its size has to be passed along.
  const std::string_view separators(QuerySeparator.data(), QuerySeparator.size());
  std::vector<std::string_view> parts;
  while (!query.empty()) {
    const std::size_t end = query.find_first_of(separators);
    const std::string_view part = query.substr(0, end);
    if (!part.empty()) parts.push_back(part);
    // Must come before the step below: npos + 1 wraps to 0, which would remove nothing and repeat
    // the last part forever.
    if (end == std::string_view::npos) break;
    query.remove_prefix(end + 1);
  }
  return parts;
}

std::optional<std::string> HostProviderBuilder::BuildYouTubeIframeUrl(
    std::optional<std::string_view> id, std::optional<std::string_view> start) {
  // Callers pass on a missing or empty id unchecked and rely on this test to refuse it.
  if (!id.has_value() || id->empty()) return std::nullopt;
  std::string url(YouTubeEmbedBase);
  url += *id;
  if (start.has_value() && !start->empty()) {
    // Id "abc" with start "42" ends in "abc?start=42".
    url += "?start=";
    url += *start;
  }
  return url;
}

std::optional<std::string> HostProviderBuilder::YouTubeShort(const MediaUri& uri) {
  constexpr std::string_view Shorts = "/shorts/";
  const std::string_view path = uri.AbsolutePath();
  if (path.size() < Shorts.size() || !StartsWithIgnoreAsciiCase(path, Shorts)) return std::nullopt;
  // The matched prefix holds no '?', so one can only be found at index 8 or later: in
  // "/shorts/abc?x" it is at 11, leaving 3 characters. Without one, npos minus 8 is still a huge
  // count, which substr cuts to the end of the path.
  const std::string_view id = path.substr(Shorts.size(), path.find('?') - Shorts.size());
  if (id.empty()) return std::nullopt;
  return std::string(YouTubeEmbedBase).append(id);
}

std::optional<std::string> HostProviderBuilder::YouTube(const MediaUri& uri) {
  const std::string_view path = uri.AbsolutePath();
  // Such a page is already a player address, so it is returned without needing a video id.
  if (IsPathOrBelow(path, "/embed")) return uri.ToString();
  if (!IsPathOrBelow(path, "/watch")) return std::nullopt;
  const std::vector<std::string_view> parts = SplitQuery(uri);
  return BuildYouTubeIframeUrl(QueryValue(parts, "v="), QueryValue(parts, "t="));
}

std::optional<std::string> HostProviderBuilder::YouTubeShortened(const MediaUri& uri) {
  const std::string_view path = uri.AbsolutePath();
  // substr(1) on an empty view would throw. A path of just "/" gives an empty id, which the shared
  // builder refuses.
  const std::string_view id = path.empty() ? path : path.substr(1);
  return BuildYouTubeIframeUrl(id, QueryValue(SplitQuery(uri), "t="));
}

std::optional<std::string> HostProviderBuilder::Vimeo(const MediaUri& uri) {
  return PlayerForLastSegment(VimeoPlayerBase, uri);
}

std::optional<std::string> HostProviderBuilder::Yandex(const MediaUri& uri) {
  const std::vector<std::string> segments = PathSegments(uri);
  // The size is tested first so that the indexing is valid. The names are compared with regard to
  // case, and segments after the fourth are ignored.
  if (segments.size() < 4 || segments[0] != "album" || segments[2] != "track") {
    return std::nullopt;
  }
  // The player wants the track before the album, the reverse of the page's order:
  // "/album/12/track/34" ends in "#track/34/12/".
  return std::string(YandexMusicIframeBase) + segments[3] + "/" + segments[1] + "/";
}

std::optional<std::string> HostProviderBuilder::Odnoklassniki(const MediaUri& uri) {
  return PlayerForLastSegment(OdnoklassnikiEmbedBase, uri);
}

}  // namespace Zarodor::Extensions::MediaLinks
