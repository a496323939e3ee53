/*
 * Calls HttpGet against a loopback server with canned answers and checks the returned body, the
 * size cap and the one error type thrown for failures.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/platform/HttpClient.h"
#include "tests/app/LoopbackHttpServer.h"

namespace pelvar::Testing {
namespace {

using Platform::HttpGet;
using Platform::HttpRequestError;
using std::chrono::milliseconds;

TEST(HttpClientGet, ReturnsTheBodyAsItCame) {
  // The literal is split because a hex escape would otherwise take in the digit 1 after \xBF.
  LoopbackHttpServer server(HttpAnswer{200,
                                       "\xEF\xBB\xBF"
                                       "1.2.3\r\n"});
  EXPECT_EQ(HttpGet(server.Url() + "/v.txt", milliseconds(850), 1024),
            "\xEF\xBB\xBF"
            "1.2.3\r\n");
  EXPECT_EQ(server.Requests(), std::vector<std::string>{"GET /v.txt HTTP/1.1"});
}

TEST(HttpClientGet, KeepsNoMoreThanTheLimit) {
  const std::string body(200000, 'x');
  LoopbackHttpServer server(HttpAnswer{200, body});
  // A longer body is cut to the limit without an error; the next case has exactly the limit.
  EXPECT_EQ(HttpGet(server.Url(), milliseconds(850), 65536), body.substr(0, 65536));
  LoopbackHttpServer exact(HttpAnswer{200, body.substr(0, 65536)});
  EXPECT_EQ(HttpGet(exact.Url(), milliseconds(850), 65536), body.substr(0, 65536));
}

TEST(HttpClientGet, FailuresAreThrown) {
  LoopbackHttpServer missing(HttpAnswer{404, "gone"});
  EXPECT_THROW(HttpGet(missing.Url(), milliseconds(850), 1024), HttpRequestError);
  // The 300 ms limit runs out long before the 20000 ms set for this answer.
  LoopbackHttpServer slow(HttpAnswer{200, "1.0", milliseconds(20000)});
  EXPECT_THROW(HttpGet(slow.Url(), milliseconds(300), 1024), HttpRequestError);
  EXPECT_THROW(HttpGet(LoopbackHttpServer::ClosedPortUrl(), milliseconds(850), 1024),
               HttpRequestError);
  // Another scheme fails in the same way instead of reading a local file.
  EXPECT_THROW(HttpGet("file:///etc/hostname", milliseconds(850), 1024), HttpRequestError);
}

}  // namespace
}  // namespace pelvar::Testing
