/*
 * Takes a FileLock on a file in a temporary folder and probes it through a second descriptor
 * before and after the lock is released.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "app/platform/FileLock.h"
#include "tests/app/PelvarProcess.h"

namespace pelvar::Testing {
namespace {

using Platform::FileLock;

// Whether another holder (another open file, as another process has) could take the lock now.
bool FreeFor(const std::filesystem::path& lockFile) {
  // flock ties a lock to the open file, so a fresh open conflicts even within one process.
  const int other = open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
  const bool free = other >= 0 && flock(other, LOCK_EX | LOCK_NB) == 0;
  // Closing also gives up the lock the probe may just have taken.
  if (other >= 0) close(other);
  return free;
}

TEST(FileLock, KeepsEveryOtherHolderOutUntilItGoes) {
  Testing::TempHome home;
  const std::filesystem::path lockFile = home.Root() / ".settings.lock";
  // optional lets the test end the lock's life midway.
  std::optional<FileLock> lock(std::in_place, lockFile);
  EXPECT_TRUE(std::filesystem::exists(lockFile));
  EXPECT_FALSE(FreeFor(lockFile));
  lock.reset();
  EXPECT_TRUE(FreeFor(lockFile));
  EXPECT_TRUE(std::filesystem::exists(lockFile)) << "left in place for the next holder";
  EXPECT_THROW(FileLock(home.Root() / "missing" / ".lock"), std::filesystem::filesystem_error);
}

}  // namespace
}  // namespace pelvar::Testing
