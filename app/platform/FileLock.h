#pragma once

#include <filesystem>

namespace pelvar::Platform {

// An advisory lock (flock) on a companion file, held from construction to destruction, for a
// read-modify-write that a second process must not interleave with. The companion file is
// created when missing and left in place; a process that ends releases its lock. Where the file
// system keeps no locks, nothing is held.
class FileLock {
 public:
  // Waits until the lock is free. Throws std::filesystem::filesystem_error.
  explicit FileLock(const std::filesystem::path& lockFile);
  ~FileLock();

  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int descriptor_ = -1;
};

}  // namespace pelvar::Platform
