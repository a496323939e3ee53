#pragma once

// Standard input and output for the command-line tools (md2html and the baseline commands of
// bench/cli-compare.sh), so that every command reads and writes the same way. It lives beside the
// baseline commands because tests/ may include bench/ but bench/ never includes tests/.

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string_view>

namespace StandardStreams {

// All of standard input in one buffer, read with read(2) straight into it: sized from the file
// when the input is one, else doubled as it fills. The buffer is an anonymous mapping aligned to
// 2 MiB and advised for transparent huge pages once it is that large, so reading a large input
// faults once per 2 MiB instead of once per 4 KiB; mremap grows it without copying.
class Input {
 public:
  static constexpr std::size_t HugePage = 2 * 1024 * 1024;

  Input() = default;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;
  ~Input() {
    if (data_ != nullptr) munmap(data_, capacity_);
  }

  void ReadAll(int descriptor) {
    struct stat status {};
    std::size_t capacity = 64 * 1024;
    if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
      capacity = static_cast<std::size_t>(status.st_size) + 1;  // + 1: end of file seen at once
    }
    Reserve(capacity);
    for (;;) {
      if (size_ == capacity_) Reserve(capacity_ * 2);
      const ssize_t got = read(descriptor, data_ + size_, capacity_ - size_);
      if (got == 0) return;
      if (got < 0) {
        if (errno == EINTR) continue;
        throw std::runtime_error("cannot read standard input");
      }
      size_ += static_cast<std::size_t>(got);
    }
  }

  std::string_view Text() const noexcept { return std::string_view(data_, size_); }

 private:
  // Whole pages; whole huge pages from 2 MiB on.
  static std::size_t RoundUp(std::size_t size) {
    const std::size_t unit = size >= HugePage ? HugePage : 4096;
    return (size + unit - 1) / unit * unit;
  }

  void Reserve(std::size_t wanted) {
    const std::size_t capacity = RoundUp(wanted);
    void* memory = data_ == nullptr ? MapAligned(capacity)
                                    : mremap(data_, capacity_, capacity, MREMAP_MAYMOVE);
    if (memory == MAP_FAILED) throw std::bad_alloc();
    data_ = static_cast<char*>(memory);
    capacity_ = capacity;
#ifdef MADV_HUGEPAGE
    if (capacity >= HugePage) madvise(data_, capacity, MADV_HUGEPAGE);
#endif
  }

  // A mapping of `capacity` bytes, at a 2 MiB boundary when it is at least that large.
  static void* MapAligned(std::size_t capacity) {
    const std::size_t slack = capacity >= HugePage ? HugePage : 0;
    void* mapped =
        mmap(nullptr, capacity + slack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED || slack == 0) return mapped;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + slack - 1) & ~(std::uintptr_t{slack} - 1);
    if (aligned > start) munmap(mapped, aligned - start);
    if (const std::uintptr_t tail = start + slack - aligned; tail > 0) {
      munmap(reinterpret_cast<void*>(aligned + capacity), tail);
    }
    return reinterpret_cast<void*>(aligned);
  }

  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

/// All of `text` to `descriptor`; false when a write failed.
inline bool WriteAll(int descriptor, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(descriptor, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

/// All of `text` to standard output; a failed write is an error, never a silent loss.
inline void WriteOut(std::string_view text) {
  if (!WriteAll(STDOUT_FILENO, text)) throw std::runtime_error("cannot write standard output");
}

/// `text` to standard error (without iostreams, whose set-up costs every start): where that
/// fails there is nowhere left to report it.
inline void WriteError(std::string_view text) { WriteAll(STDERR_FILENO, text); }

}  // namespace StandardStreams
