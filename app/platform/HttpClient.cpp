#include "app/platform/HttpClient.h"

#include <curl/curl.h>

#include <memory>

namespace pelvar::Platform {
namespace {

struct Body {
  std::string bytes;
  std::size_t maxBytes = 0;
  bool cut = false;  // the answer was longer than maxBytes
};

std::size_t Receive(char* data, std::size_t size, std::size_t count, void* target) {
  auto& body = *static_cast<Body*>(target);
  const std::size_t length = size * count;
  const std::size_t room = body.maxBytes - body.bytes.size();
  if (length > room) {
    body.bytes.append(data, room);
    body.cut = true;
    return 0;  // stops the transfer
  }
  body.bytes.append(data, length);
  return length;
}

void EnsureGlobalInit() {
  static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (initialised != CURLE_OK) throw HttpRequestError(curl_easy_strerror(initialised));
}

}  // namespace

std::string HttpGet(const std::string& url, std::chrono::milliseconds timeout,
                    std::size_t maxBytes) {
  EnsureGlobalInit();
  std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) throw HttpRequestError("cannot make an HTTP request");
  Body body;
  body.maxBytes = maxBytes;
  char message[CURL_ERROR_SIZE] = {};
  CURL* handle = curl.get();
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
  // No signals: a name lookup that times out must not interrupt the program.
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 50L);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Receive);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, message);

  const CURLcode result = curl_easy_perform(handle);
  if (result != CURLE_OK && !(result == CURLE_WRITE_ERROR && body.cut)) {
    throw HttpRequestError(std::string(curl_easy_strerror(result)) +
                           (message[0] != '\0' ? std::string(" (") + message + ")" : ""));
  }
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status > 299) {
    throw HttpRequestError("the server answered with status " + std::to_string(status));
  }
  return std::move(body.bytes);
}

}  // namespace pelvar::Platform
