#include "app/platform/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace pelvar::Platform {

FileLock::FileLock(const std::filesystem::path& lockFile) {
  descriptor_ = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  int error = errno;
  if (descriptor_ >= 0) {
    int locked = 0;
    while ((locked = flock(descriptor_, LOCK_EX)) != 0 && errno == EINTR) {
    }
    // A file system that keeps no locks (some network and FUSE ones) leaves the file unguarded,
    // as it was before locks; it must not make the settings unchangeable.
    if (locked == 0 || errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS) return;
    error = errno;
    close(descriptor_);
  }
  throw std::filesystem::filesystem_error("cannot lock the file", lockFile,
                                          std::error_code(error, std::generic_category()));
}

FileLock::~FileLock() { close(descriptor_); }

}  // namespace pelvar::Platform
