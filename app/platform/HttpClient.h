#pragma once

#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace pelvar::Platform {

// A GET that did not bring an answer: no connection, a time-out, a status other than 2xx, a
// read error.
class HttpRequestError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One HTTP GET of url, redirects followed (http and https only). The whole exchange must end
// within timeout. The body's first maxBytes bytes are returned as they came; a longer body is
// not read further. Throws HttpRequestError.
std::string HttpGet(const std::string& url, std::chrono::milliseconds timeout,
                    std::size_t maxBytes);

}  // namespace pelvar::Platform
