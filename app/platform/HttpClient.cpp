/*
 * Makes blocking HTTP GET requests through a libcurl that is opened at run time, so libcurl's
 * functions are reached through a table of pointers. The first request fills that table, and later
 * ones share it. Each request has its own handle and its own size-limited buffer, which a callback
 * fills while the transfer runs. Failures to load, to transfer or to get a 2xx status all surface
 * as HttpRequestError.
 */
#include "app/platform/HttpClient.h"

#include <curl/curl.h>
#include <dlfcn.h>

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
  // Cannot wrap below zero, since bytes never grows past maxBytes. With maxBytes 10 and 8 bytes
  // held, a block of 5 has room for 2: those are kept and the transfer stops. A block of exactly 2
  // fits and sets no cut.
  const std::size_t room = body.maxBytes - body.bytes.size();
  if (length > room) {
    body.bytes.append(data, room);
    body.cut = true;
    return 0;  // stops the transfer
  }
  body.bytes.append(data, length);
  return length;
}

// libcurl and the thirty-odd libraries it needs are loaded on the first request, not at every
// start of the program: binding them costs each start some 450 page faults, and most runs make
// no request. Never unloaded.
struct Curl {
  decltype(&curl_global_init) globalInit = nullptr;
  decltype(&curl_easy_strerror) errorText = nullptr;
  decltype(&curl_easy_init) init = nullptr;
  decltype(&curl_easy_cleanup) cleanup = nullptr;
  decltype(&curl_easy_setopt) setopt = nullptr;
  decltype(&curl_easy_perform) perform = nullptr;
  decltype(&curl_easy_getinfo) getinfo = nullptr;
  std::string failure;  // why it could not be loaded; empty when it was
};

template <typename Function>
void Bind(void* library, const char* name, Function& function, std::string& failure) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  // Keeps the first missing name; later ones do not overwrite it.
  if (function == nullptr && failure.empty()) failure = std::string("libcurl has no ") + name;
}

Curl Load() {
  Curl curl;
  // RTLD_NOW resolves every symbol here, so an unusable library fails at this point and not in the
  // middle of a request.
  void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* reason = dlerror();
    curl.failure = std::string("cannot load libcurl: ") + (reason != nullptr ? reason : "");
    return curl;
  }
  Bind(library, "curl_global_init", curl.globalInit, curl.failure);
  Bind(library, "curl_easy_strerror", curl.errorText, curl.failure);
  Bind(library, "curl_easy_init", curl.init, curl.failure);
  Bind(library, "curl_easy_cleanup", curl.cleanup, curl.failure);
  Bind(library, "curl_easy_setopt", curl.setopt, curl.failure);
  Bind(library, "curl_easy_perform", curl.perform, curl.failure);
  Bind(library, "curl_easy_getinfo", curl.getinfo, curl.failure);
  // Both globalInit and errorText must be bound before they are called.
  if (curl.failure.empty()) {
    if (const CURLcode initialised = curl.globalInit(CURL_GLOBAL_DEFAULT);
        initialised != CURLE_OK) {
      curl.failure = curl.errorText(initialised);
    }
  }
  return curl;
}

const Curl& LoadedCurl() {
  // Load runs once, even with several threads arriving together. A failure is kept too, so every
  // later request throws the same text without another attempt.
  static const Curl curl = Load();
  if (!curl.failure.empty()) throw HttpRequestError(curl.failure);
  return curl;
}

}  // namespace

std::string HttpGet(const std::string& url, std::chrono::milliseconds timeout,
                    std::size_t maxBytes) {
  const Curl& api = LoadedCurl();
  std::unique_ptr<CURL, void (*)(CURL*)> curl(api.init(), api.cleanup);
  if (!curl) throw HttpRequestError("cannot make an HTTP request");
  Body body;
  body.maxBytes = maxBytes;
  char message[CURL_ERROR_SIZE] = {};
  CURL* handle = curl.get();
  api.setopt(handle, CURLOPT_URL, url.c_str());
  // setopt is variadic and converts nothing, so number options must be passed as long.
  api.setopt(handle, CURLOPT_HTTPGET, 1L);
  api.setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
  // No signals: a name lookup that times out must not interrupt the program.
  api.setopt(handle, CURLOPT_NOSIGNAL, 1L);
  api.setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  api.setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  api.setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  api.setopt(handle, CURLOPT_MAXREDIRS, 50L);
  api.setopt(handle, CURLOPT_WRITEFUNCTION, &Receive);
  api.setopt(handle, CURLOPT_WRITEDATA, &body);
  api.setopt(handle, CURLOPT_ERRORBUFFER, message);

  const CURLcode result = api.perform(handle);
  // Receive's deliberate stop shows up as a write error; with cut set it counts as success, and
  // the status is still checked below.
  if (result != CURLE_OK && !(result == CURLE_WRITE_ERROR && body.cut)) {
    throw HttpRequestError(std::string(api.errorText(result)) +
                           (message[0] != '\0' ? std::string(" (") + message + ")" : ""));
  }
  long status = 0;
  api.getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status > 299) {
    throw HttpRequestError("the server answered with status " + std::to_string(status));
  }
  // A member is not moved implicitly on return, so without std::move the whole body would be
  // copied.
  return std::move(body.bytes);
}

}  // namespace pelvar::Platform
