#pragma once

// A small HTTP server on 127.0.0.1 for the update check: it answers every request with one
// fixed answer, after an optional delay. Every end-to-end run asks one (DefaultUpdateServer,
// answering "0.0.0") unless its test starts its own.

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pelvar::Testing {

struct HttpAnswer {
  int status = 200;
  std::string body = "0.0.0";
  std::chrono::milliseconds delay{0};  // before the answer is sent
};

class LoopbackHttpServer {
 public:
  explicit LoopbackHttpServer(HttpAnswer answer = {});
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  // "http://127.0.0.1:<port>", no trailing '/'.
  std::string Url() const;
  // The request line of every request so far ("GET /pelvar.latest HTTP/1.1").
  std::vector<std::string> Requests() const;

  // An address on 127.0.0.1 where nothing listens.
  static std::string ClosedPortUrl();

 private:
  void Serve();
  void Answer(int client);
  // Waits until fd is readable or the server stops; false when it stops or the time is up.
  bool WaitReadable(int fd, std::chrono::milliseconds timeout) const;

  HttpAnswer answer_;
  int listener_ = -1;
  int stopPipe_[2] = {-1, -1};
  int port_ = 0;
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

// The server every end-to-end run uses unless its test names another: answers "0.0.0", on
// which the converter prints nothing.
LoopbackHttpServer& DefaultUpdateServer();

}  // namespace pelvar::Testing
