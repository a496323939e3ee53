#pragma once

// Standard input and output for the baseline commands, done the way md2html does them: all of
// the input read with read(2) into one buffer (sized from the file when it is one), the output
// written with write(2), so that the commands differ only in their conversion.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string_view>

namespace ZarodorBench {

/// All of standard input in one malloc'd buffer, grown by doubling when the size is not known.
class StandardInput {
 public:
  StandardInput() = default;
  StandardInput(const StandardInput&) = delete;
  StandardInput& operator=(const StandardInput&) = delete;
  ~StandardInput() { std::free(data_); }

  /// Reads to the end of standard input; false when a read fails.
  bool ReadAll() {
    struct stat status {};
    std::size_t capacity = 64 * 1024;
    if (fstat(STDIN_FILENO, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
      capacity = static_cast<std::size_t>(status.st_size) + 1;  // + 1: end of file seen at once
    }
    Reserve(capacity);
    for (;;) {
      if (size_ == capacity_) Reserve(capacity_ * 2);
      const ssize_t got = read(STDIN_FILENO, data_ + size_, capacity_ - size_);
      if (got == 0) return true;
      if (got < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      size_ += static_cast<std::size_t>(got);
    }
  }

  const char* Data() const noexcept { return data_; }
  std::size_t Size() const noexcept { return size_; }

 private:
  void Reserve(std::size_t capacity) {
    void* grown = std::realloc(data_, capacity);
    if (grown == nullptr) throw std::bad_alloc();
    data_ = static_cast<char*>(grown);
    capacity_ = capacity;
  }

  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

/// Writes all of `bytes` to standard output; false when a write fails.
inline bool WriteStandardOutput(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

}  // namespace ZarodorBench
