/*
 * Checks how page addresses of known media services turn into embed addresses. A page text becomes
 * a MediaUri, the providers are asked in their order, and the first that accepts it supplies both
 * the address and the class. A table of pages covers the built-in providers; the remaining tests
 * call the query splitter, the YouTube address builder and a hand-made delegate provider directly.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/extensions/medialinks/HostProviderBuilder.h"
#include "engine/extensions/medialinks/MediaUri.h"

namespace ZarodorTests {
namespace {

using Zarodor::Extensions::MediaLinks::HostProviderBuilder;
using Zarodor::Extensions::MediaLinks::IHostProvider;
using Zarodor::Extensions::MediaLinks::MediaUri;

MediaUri Parse(std::string_view text) {
  // ASSERT macros need a function returning void, so a failed parse is recorded with EXPECT and
  // the function goes on; the fallback keeps it from reading an empty optional.
  std::optional<MediaUri> uri = MediaUri::TryCreate(text);
  EXPECT_TRUE(uri.has_value()) << text;
  return uri.value_or(*MediaUri::TryCreate(""));
}

// The embed address the known providers give for a page, in their order; none when no one
// embeds it.
std::optional<std::string> Embed(std::string_view page, std::string* providerClass = nullptr) {
  const MediaUri uri = Parse(page);
  // The first provider to accept ends the search, so the order of KnownHosts decides between
  // providers that share a host.
  for (const auto& provider : HostProviderBuilder::KnownHosts()) {
    // A new string for each provider keeps anything a refusing one wrote out of the result.
    std::string iframeUrl;
    if (provider->TryHandle(uri, /*isSchemaRelative=*/false, iframeUrl)) {
      // The class is written on success alone; when no provider accepts, the caller's string stays
      // as it was.
      if (providerClass != nullptr) *providerClass = provider->Class();
      return iframeUrl;
    }
  }
  return std::nullopt;
}

// Expected is empty for a page that no provider may embed, and Class is not compared in that case.
struct ProviderCase {
  std::string_view Page;
  std::optional<std::string_view> Expected;
  std::string_view Class;
};

// GoogleTest finds this by argument-dependent lookup and names the page in its messages; without
// it the struct would be shown as raw bytes.
void PrintTo(const ProviderCase& c, std::ostream* out) { *out << c.Page; }

class KnownHostsTest : public ::testing::TestWithParam<ProviderCase> {};

TEST_P(KnownHostsTest, EmbedsThePagesOfEachService) {
  const ProviderCase& c = GetParam();
  std::string providerClass;
  const std::optional<std::string> embed = Embed(c.Page, &providerClass);
  // A refused page has no class to compare, and Expected must not be dereferenced below.
  if (!c.Expected.has_value()) {
    EXPECT_EQ(embed, std::nullopt);
    return;
  }
  EXPECT_EQ(embed, std::optional<std::string>(*c.Expected));
  EXPECT_EQ(providerClass, c.Class);
}

// Paths match by whole segments, so "/watchlist" and "/embedded" are refused, while "shorts" and
// "embed" ignore case. Query parts may come in either order and the first "v" wins: "?t=42&&v=abc"
// gives "abc?start=42". A "t" after "#" is fragment, not query, and adds no start. Yandex swaps
// its two numbers, album 1 with track 2 becoming "track/2/1". A host may have a subdomain in
// front, as "m.ok.ru" does, but needs the dot: "book.ru" ends in "ok.ru" and is refused.
INSTANTIATE_TEST_SUITE_P(
    Pages, KnownHostsTest,
    ::testing::Values(
        // YouTube shorts
        ProviderCase{"https://www.youtube.com/shorts/abc", "https://www.youtube.com/embed/abc",
                     "youtubeshort"},
        ProviderCase{"https://www.youtube.com/SHORTS/abc/x", "https://www.youtube.com/embed/abc/x",
                     "youtubeshort"},
        ProviderCase{"https://www.youtube.com/shorts/", std::nullopt, ""},
        ProviderCase{"https://www.youtube.com/shorts", std::nullopt, ""},
        // YouTube pages
        ProviderCase{"https://www.youtube.com/watch?v=abc&t=42",
                     "https://www.youtube.com/embed/abc?start=42", "youtube"},
        ProviderCase{"https://www.youtube.com/watch?t=42&&v=abc",
                     "https://www.youtube.com/embed/abc?start=42", "youtube"},
        ProviderCase{"https://www.youtube.com/watch?v=abc&v=def",
                     "https://www.youtube.com/embed/abc", "youtube"},
        ProviderCase{"https://www.youtube.com/watch/?v=abc#t=9",
                     "https://www.youtube.com/embed/abc", "youtube"},
        ProviderCase{"https://www.youtube.com/watch?v=", std::nullopt, ""},
        ProviderCase{"https://www.youtube.com/watch", std::nullopt, ""},
        ProviderCase{"https://www.youtube.com/watchlist?v=abc", std::nullopt, ""},
        ProviderCase{"https://www.youtube.com/embed", "https://www.youtube.com/embed", "youtube"},
        ProviderCase{"https://www.youtube.com/Embed/abc?start=3",
                     "https://www.youtube.com/Embed/abc?start=3", "youtube"},
        ProviderCase{"https://www.youtube.com/embedded/abc", std::nullopt, ""},
        ProviderCase{"https://www.youtube.com/", std::nullopt, ""},
        ProviderCase{"https://www.youtube.com", std::nullopt, ""},
        // YouTube short links
        ProviderCase{"https://youtu.be/abc", "https://www.youtube.com/embed/abc", "youtube"},
        ProviderCase{"https://youtu.be/abc?t=7&x=1", "https://www.youtube.com/embed/abc?start=7",
                     "youtube"},
        ProviderCase{"https://youtu.be/abc?t=", "https://www.youtube.com/embed/abc", "youtube"},
        ProviderCase{"https://youtu.be/", std::nullopt, ""},
        ProviderCase{"https://youtu.be", std::nullopt, ""},
        // Vimeo
        ProviderCase{"https://vimeo.com/123", "https://player.vimeo.com/video/123", "vimeo"},
        ProviderCase{"https://vimeo.com/channels/staff/456?x=1",
                     "https://player.vimeo.com/video/456", "vimeo"},
        ProviderCase{"https://player.vimeo.com/video/789", "https://player.vimeo.com/video/789",
                     "vimeo"},
        // Yandex Music
        ProviderCase{"https://music.yandex.ru/album/1/track/2",
                     "https://music.yandex.ru/iframe/#track/2/1/", "yandex"},
        ProviderCase{"https://music.yandex.ru/album/1/track/2/more",
                     "https://music.yandex.ru/iframe/#track/2/1/", "yandex"},
        ProviderCase{"https://music.yandex.ru/album/1/track", std::nullopt, ""},
        ProviderCase{"https://music.yandex.ru/Album/1/track/2", std::nullopt, ""},
        ProviderCase{"https://music.yandex.ru/artist/1", std::nullopt, ""},
        // Odnoklassniki
        ProviderCase{"https://ok.ru/video/777", "https://ok.ru/videoembed/777", "odnoklassniki"},
        ProviderCase{"https://m.ok.ru/video/778", "https://ok.ru/videoembed/778", "odnoklassniki"},
        // Hosts that are not the service's
        ProviderCase{"https://www.youtube.com.evil.example/watch?v=abc", std::nullopt, ""},
        ProviderCase{"https://evilwww.youtube.com/watch?v=abc", std::nullopt, ""},
        ProviderCase{"https://youtube.com/watch?v=abc", std::nullopt, ""},
        ProviderCase{"https://youtu.be.evil.example/abc", std::nullopt, ""},
        ProviderCase{"https://notvimeo.com/123", std::nullopt, ""},
        ProviderCase{"https://vimeo.com.evil.example/123", std::nullopt, ""},
        ProviderCase{"https://music.yandex.ru.evil.example/album/1/track/2", std::nullopt, ""},
        ProviderCase{"https://book.ru/video/777", std::nullopt, ""},
        ProviderCase{"https://www.youtube.com@evil.example/embed/abc", std::nullopt, ""},
        ProviderCase{"https://evil.example/www.youtube.com/embed/abc", std::nullopt, ""},
        // Host names compare without regard to case and in their ASCII form
        ProviderCase{"https://WWW.YOUTUBE.COM/watch?v=abc", "https://www.youtube.com/embed/abc",
                     "youtube"},
        ProviderCase{"https://\xEF\xBD\x99outu.be/abc", "https://www.youtube.com/embed/abc",
                     "youtube"},
        ProviderCase{"https://www.y\xC3\xB6utube.com/watch?v=abc", std::nullopt, ""},
        // Spaces and non-ASCII characters reach the address encoded
        ProviderCase{"https://www.youtube.com/watch?v=\xC3\xA9 1",
                     "https://www.youtube.com/embed/%C3%A9%201", "youtube"},
        ProviderCase{"https://vimeo.com/a%20b/\xC3\xA9t\xC3\xA9",
                     "https://player.vimeo.com/video/\xC3\xA9t\xC3\xA9", "vimeo"}));

// Two entries carry the class "youtube", one for full page addresses and one for short links. The
// shorts provider stands ahead of both, and Yandex is the one entry that denies full screen.
TEST(HostProviderBuilder, KnownHostsComeInTheirOrderWithTheirFullScreenSetting) {
  const auto& hosts = HostProviderBuilder::KnownHosts();
  // Stops on a wrong size, since the loop indexes the six expected classes by the host's position.
  ASSERT_EQ(hosts.size(), 6u);
  const std::vector<std::string> classes = {"youtubeshort", "youtube", "youtube",
                                            "vimeo",        "yandex",  "odnoklassniki"};
  for (std::size_t i = 0; i < hosts.size(); ++i) {
    EXPECT_EQ(hosts[i]->Class(), classes[i]);
    EXPECT_EQ(hosts[i]->AllowFullScreen(), classes[i] != "yandex");
  }
  // Comparing addresses shows that repeated calls return the same list object, not an equal copy.
  EXPECT_EQ(&hosts, &HostProviderBuilder::KnownHosts());
}

// The ampersands at the start, in the middle and at the end of "&a=1&&b=2&" make empty parts,
// which are dropped. The query stops at "#", so the "g" in the fragment is not returned as a part.
TEST(HostProviderBuilder, SplitQueryDropsEmptyParts) {
  // The parts are string views, so the address they were cut from is held in a local while they
  // are compared.
  const MediaUri uri = Parse("https://x.example/p?&a=1&&b=2&#f&g");
  EXPECT_EQ(HostProviderBuilder::SplitQuery(uri), (std::vector<std::string_view>{"a=1", "b=2"}));
  EXPECT_TRUE(HostProviderBuilder::SplitQuery(Parse("https://x.example/p")).empty());
  EXPECT_TRUE(HostProviderBuilder::SplitQuery(Parse("https://x.example/p?")).empty());
}

// A missing id and an empty id both give no address, even with a start time. An empty start is
// left out, so the address does not end in "?start=".
TEST(HostProviderBuilder, YouTubeIframeUrlNeedsAnId) {
  EXPECT_EQ(HostProviderBuilder::BuildYouTubeIframeUrl(std::nullopt, "3"), std::nullopt);
  EXPECT_EQ(HostProviderBuilder::BuildYouTubeIframeUrl("", "3"), std::nullopt);
  EXPECT_EQ(HostProviderBuilder::BuildYouTubeIframeUrl("a", ""), "https://www.youtube.com/embed/a");
  EXPECT_EQ(HostProviderBuilder::BuildYouTubeIframeUrl("a", "3"),
            "https://www.youtube.com/embed/a?start=3");
}

// The counter shows whether the build function ran: it must stay 0 on a foreign host and reach 1
// on a matching one.
TEST(HostProviderBuilder, DelegateProviderTestsTheHostBeforeBuilding) {
  int calls = 0;
  HostProviderBuilder::DelegateProvider provider(
      "Media.Example",
      [&calls](const MediaUri&) -> std::optional<std::string> {
        ++calls;
        return std::string();
      },
      "m", /*allowFullScreen=*/false);
  // Starting with leftover text shows that a refusal empties the output as well as returning
  // false.
  std::string iframeUrl = "left over";
  // "media.example.org" merely begins with the provider's host, so it does not match;
  // "cdn.media.example" below is a subdomain and does, although the provider was given the name in
  // capitals.
  EXPECT_FALSE(provider.TryHandle(Parse("https://media.example.org/x"), false, iframeUrl));
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(iframeUrl.empty());
  // The host matches, but an empty address is no answer.
  EXPECT_FALSE(provider.TryHandle(Parse("https://cdn.media.example/x"), false, iframeUrl));
  EXPECT_EQ(calls, 1);

  // A provider without a build function refuses a matching host; calling an empty std::function
  // would throw.
  HostProviderBuilder::DelegateProvider noBuilder("media.example", nullptr, "", true);
  EXPECT_FALSE(noBuilder.TryHandle(Parse("https://media.example/x"), false, iframeUrl));
}

}  // namespace
}  // namespace ZarodorTests
