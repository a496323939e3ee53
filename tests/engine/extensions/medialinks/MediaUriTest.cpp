/*
 * Checks how an address string is taken apart, normalised and percent-encoded. Each test hands a
 * string to TryCreate, which gives an empty optional for what it refuses, and then reads the parts
 * back from the value. Where a part matters, relative addresses and addresses with an unusable
 * host also count as created, so a value alone proves neither a scheme nor a host.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/extensions/medialinks/MediaUri.h"

namespace ZarodorTests {
namespace {

using Zarodor::Extensions::MediaLinks::MediaUri;

TEST(MediaUri, ReadsTheAbsoluteParts) {
  const std::optional<MediaUri> uri =
      MediaUri::TryCreate("HTTPS://user@Media.Example:8080/a/b.mp4?x=1&y#frag");
  ASSERT_TRUE(uri.has_value());
  EXPECT_TRUE(uri->IsAbsoluteUri());
  EXPECT_EQ(uri->Scheme(), "https");
  EXPECT_EQ(uri->Host(), "media.example");
  EXPECT_EQ(uri->AbsolutePath(), "/a/b.mp4");
  EXPECT_EQ(uri->Query(), "?x=1&y");
  // The host comes back in lower case here too, but the scheme keeps the spelling it was given,
  // unlike Scheme() above; user, port and fragment stay in place.
  EXPECT_EQ(uri->ToString(), "HTTPS://user@media.example:8080/a/b.mp4?x=1&y#frag");
}

TEST(MediaUri, AnAddressWithoutPathHasTheRootPath) {
  const std::optional<MediaUri> uri = MediaUri::TryCreate("https://media.example?q");
  ASSERT_TRUE(uri.has_value());
  EXPECT_EQ(uri->AbsolutePath(), "/");
  EXPECT_EQ(uri->Query(), "?q");
}

TEST(MediaUri, ARelativeAddressHasNoSchemeOrHost) {
  const std::optional<MediaUri> uri = MediaUri::TryCreate("clips/a.mp4?x");
  ASSERT_TRUE(uri.has_value());
  EXPECT_FALSE(uri->IsAbsoluteUri());
  EXPECT_TRUE(uri->Host().empty());
  EXPECT_EQ(uri->AbsolutePath(), "clips/a.mp4");
  EXPECT_TRUE(MediaUri::TryCreate("")->Scheme().empty());
}

// The media renderer takes such paths for relative addresses without parsing them.
TEST(MediaUri, APathOfLettersDigitsAndUnreservedMarksIsRelative) {
  for (const char* path : {"a.mp4", "dir/sub/a.mp4", "/abs/a.mp4", "./a.mp4", "../x/a.mp4",
                           "a-b_c~d.MP3", "/", "a//b.ogg", "9.webm", "~/a.mp4"}) {
    const std::optional<MediaUri> uri = MediaUri::TryCreate(path);
    ASSERT_TRUE(uri.has_value()) << path;
    EXPECT_FALSE(uri->IsAbsoluteUri()) << path;
  }
}

TEST(MediaUri, EncodesWhatAUriCannotHold) {
  // Spaces, non-ASCII letters, a stray '%', a second '#' and brackets in the path.
  const std::optional<MediaUri> uri =
      MediaUri::TryCreate("https://x.example/vid\xC3\xA9o 1[2]%zz.mp4?q=\"a\"#f#g");
  ASSERT_TRUE(uri.has_value());
  EXPECT_EQ(uri->ToString(), "https://x.example/vid%C3%A9o%201%5B2%5D%25zz.mp4?q=%22a%22#f%23g");
  // Unescaping runs once: "%25zz" becomes "%zz" again, and the two bytes %C3%A9 become the one
  // letter they encode.
  EXPECT_EQ(uri->UnescapedPath(), "/vid\xC3\xA9o 1[2]%zz.mp4");
}

TEST(MediaUri, MapsInternationalHostNamesToAscii) {
  const std::optional<MediaUri> uri = MediaUri::TryCreate(
      "https://B\xC3\xBC"
      "cher.example/a b");
  ASSERT_TRUE(uri.has_value());
  EXPECT_EQ(uri->Host(), "xn--bcher-kva.example");
  EXPECT_EQ(uri->ToString(), "https://xn--bcher-kva.example/a%20b");
  // A percent-encoded name is the same name.
  EXPECT_EQ(MediaUri::TryCreate("https://b%C3%BCcher.example/")->Host(), "xn--bcher-kva.example");
}

// The Punycode label "xn--a" does not decode to a valid name, yet the address is still created and
// its path stays readable.
TEST(MediaUri, AHostThatIsNoNameHasNoHost) {
  const std::optional<MediaUri> uri = MediaUri::TryCreate("https://xn--a.example/x.mp4");
  ASSERT_TRUE(uri.has_value());
  EXPECT_TRUE(uri->Host().empty());
  EXPECT_EQ(uri->AbsolutePath(), "/x.mp4");
}

// Refused are a port that is not a number, a '[' host without its ']' and a scheme that begins
// with a digit.
TEST(MediaUri, RefusesWhatIsNoUri) {
  EXPECT_FALSE(MediaUri::TryCreate("https://x.example:port/a.mp4").has_value());
  EXPECT_FALSE(MediaUri::TryCreate("https://[::1/a.mp4").has_value());
  EXPECT_FALSE(MediaUri::TryCreate("1a:b.mp4").has_value());
}

}  // namespace
}  // namespace ZarodorTests
