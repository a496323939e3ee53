/*
 * Serves clients one at a time on a background thread: read the request head, record its first
 * line, wait out the delay, send the fixed answer, close. Waits for input go through WaitReadable,
 * which also polls the stop pipe, so the destructor can interrupt them with one byte and join the
 * thread. The request list changes while both threads run and is guarded by the mutex; the answer,
 * port and descriptors are set before the thread starts.
 */
#include "tests/app/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace pelvar::Testing {
namespace {

// Bounds that keep a stray client from holding the server.
constexpr std::chrono::milliseconds kRequestTimeout{5000};
constexpr std::size_t kMaxRequestBytes = 64 * 1024;
constexpr int kMaxConnections = 10000;

int OpenListener(int& port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port, which getsockname reads back below.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 16) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(fd);
    throw std::runtime_error("cannot listen on 127.0.0.1");
  }
  port = ntohs(address.sin_port);
  return fd;
}

const char* Reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    default:
      return "Status";
  }
}

void SendAll(int fd, const std::string& bytes) {
  for (std::size_t sent = 0; sent < bytes.size();) {
    // send may take part of the bytes, so the loop continues from sent. MSG_NOSIGNAL makes a
    // closed connection an error instead of a SIGPIPE that would end the test program.
    const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the client went away (a time-out on its side)
    sent += static_cast<std::size_t>(n);
  }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(HttpAnswer answer) : answer_(std::move(answer)) {
  listener_ = OpenListener(port_);
  if (pipe2(stopPipe_, O_CLOEXEC) != 0) {
    // A constructor that throws gets no destructor call, so the listener is closed by hand.
    close(listener_);
    throw std::runtime_error("pipe failed");
  }
  thread_ = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  const char stop = 'x';
  // The byte is never read, so the pipe stays readable and later waits fail too until Serve
  // returns. Joining before the closes keeps the thread off closed descriptors.
  [[maybe_unused]] ssize_t ignored = write(stopPipe_[1], &stop, 1);
  thread_.join();
  close(listener_);
  close(stopPipe_[0]);
  close(stopPipe_[1]);
}

std::string LoopbackHttpServer::Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<std::string> LoopbackHttpServer::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

std::string LoopbackHttpServer::ClosedPortUrl() {
  int port = 0;
  close(OpenListener(port));
  return "http://127.0.0.1:" + std::to_string(port);
}

bool LoopbackHttpServer::WaitReadable(int fd, std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    // Recomputed on each turn, so signals that interrupt poll do not stretch the wait.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd fds[2] = {{fd, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    const int ready = poll(fds, 2, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    // Stop is tested first and wins when both are ready.
    if (ready < 0 || fds[1].revents != 0) return false;
    if (fds[0].revents != 0) return true;
  }
}

void LoopbackHttpServer::Serve() {
  for (int served = 0; served < kMaxConnections; ++served) {
    // 24 hours are 86,400,000 ms, which fits poll's int.
    if (!WaitReadable(listener_, std::chrono::hours(24))) return;
    const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    Answer(client);
    close(client);
  }
}

void LoopbackHttpServer::Answer(int client) {
  std::string request;
  // The head may arrive in pieces. The size is tested before each read, so a request can reach
  // 65,535 + 4,096 bytes at most.
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < kMaxRequestBytes) {
    if (!WaitReadable(client, kRequestTimeout)) return;
    char buffer[4096];
    const ssize_t n = recv(client, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    request.append(buffer, static_cast<std::size_t>(n));
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Recorded before the delay, so a client that gives up waiting still finds its request listed.
    requests_.push_back(request.substr(0, request.find("\r\n")));
  }
  // The delay ends early when the server stops or the client hangs up.
  if (answer_.delay.count() > 0 && WaitReadable(client, answer_.delay)) return;
  SendAll(client, "HTTP/1.1 " + std::to_string(answer_.status) + " " + Reason(answer_.status) +
                      "\r\nContent-Type: text/plain\r\nContent-Length: " +
                      std::to_string(answer_.body.size()) + "\r\nConnection: close\r\n\r\n" +
                      answer_.body);
}

LoopbackHttpServer& DefaultUpdateServer() {
  static LoopbackHttpServer server;
  return server;
}

}  // namespace pelvar::Testing
