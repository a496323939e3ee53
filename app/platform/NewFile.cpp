#include "app/platform/NewFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>
#include <utility>

#include "app/platform/PendingFiles.h"

namespace pelvar::Platform {
namespace {

constexpr int kNameAttempts = 100;
constexpr std::string_view kTemporaryPrefix = ".pelvar-";
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr std::size_t kTemporaryDigits = 12;
constexpr std::string_view kTemporaryDigitSet = "0123456789abcdefghijklmnopqrstuvwxyz";

[[noreturn]] void Fail(const char* what, const std::filesystem::path& path, int error) {
  throw std::filesystem::filesystem_error(what, path,
                                          std::error_code(error, std::generic_category()));
}

// A name no listing shows and no page can have (pages end in ".html").
std::string TemporaryName() {
  static std::mt19937_64 generator{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> digit(0, kTemporaryDigitSet.size() - 1);
  std::string name(kTemporaryPrefix);
  for (std::size_t i = 0; i < kTemporaryDigits; ++i) name += kTemporaryDigitSet[digit(generator)];
  return name.append(kTemporarySuffix);
}

}  // namespace

bool IsTemporaryName(std::string_view name) {
  if (name.size() != kTemporaryPrefix.size() + kTemporaryDigits + kTemporarySuffix.size() ||
      !name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) {
    return false;
  }
  const std::string_view digits = name.substr(kTemporaryPrefix.size(), kTemporaryDigits);
  return digits.find_first_not_of(kTemporaryDigitSet) == std::string_view::npos;
}

NewFile::NewFile(std::filesystem::path folder) : folder_(std::move(folder)) {
  if (folder_.empty()) folder_ = ".";
  if (!OpenUnnamed()) OpenNamed();
}

bool NewFile::OpenUnnamed() {
  // Named later through /proc; without it the file could never be named.
  if (access("/proc/self/fd", X_OK) != 0) return false;
  // Mode 0666: the kernel applies the umask (or the folder's default ACL), as for any new file.
  descriptor_ = open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (descriptor_ >= 0) return true;
  // The file system (or the kernel) has no files without a name.
  if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return false;
  Fail("cannot create the file", folder_, errno);
}

void NewFile::OpenNamed() {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::filesystem::path candidate = folder_ / TemporaryName();
    // No signal may end the run between creating the file and remembering it.
    PendingFiles::BlockedSignals blocked;
    // O_EXCL with mode 0666 (mkstemp would give 0600).
    descriptor_ = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor_ >= 0) {
      pendingSlot_ = PendingFiles::Remember(candidate);
      temporary_ = std::move(candidate);
      return;
    }
    if (errno != EEXIST) Fail("cannot create the file", folder_, errno);
  }
  Fail("cannot create the file", folder_, EEXIST);
}

void NewFile::NameTemporarily() {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::filesystem::path candidate = folder_ / TemporaryName();
    PendingFiles::BlockedSignals blocked;
    if (LinkUnnamed(candidate)) {
      pendingSlot_ = PendingFiles::Remember(candidate);
      temporary_ = std::move(candidate);
      return;
    }
  }
  Fail("cannot name the file", folder_, EEXIST);
}

bool NewFile::LinkUnnamed(const std::filesystem::path& to) const {
  const std::string descriptor = "/proc/self/fd/" + std::to_string(descriptor_);
  if (linkat(AT_FDCWD, descriptor.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0) {
    return true;
  }
  if (errno == EEXIST) return false;
  Fail("cannot name the file", to, errno);
}

NewFile::~NewFile() {
  if (descriptor_ >= 0) close(descriptor_);
  if (!published_ && !temporary_.empty()) unlink(temporary_.c_str());
  PendingFiles::Forget(pendingSlot_);
}

void NewFile::Write(std::string_view bytes) {
  if (descriptor_ < 0) Fail("cannot write the file", folder_, EBADF);
  while (!bytes.empty()) {
    const ssize_t written = write(descriptor_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      Fail("cannot write the file", folder_, errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void NewFile::Close() {
  if (descriptor_ < 0) return;
  const int descriptor = std::exchange(descriptor_, -1);
  // Some file systems (network ones above all) report a failed write only here.
  if (close(descriptor) != 0 && errno != EINTR) Fail("cannot write the file", folder_, errno);
}

bool NewFile::Publish(const std::string& name) {
  if (published_) Fail("cannot name the file", folder_ / name, EINVAL);
  const std::filesystem::path target = folder_ / name;
  if (temporary_.empty()) {
    if (!LinkUnnamed(target)) return false;
    Named();
    Close();
    return true;
  }
  Close();
  if (!MoveWithoutReplacing(temporary_, target)) return false;
  Named();
  return true;
}

void NewFile::Replace(const std::string& name) {
  if (published_) Fail("cannot name the file", folder_ / name, EINVAL);
  const std::filesystem::path target = folder_ / name;
  struct stat old {};
  if (stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) && descriptor_ >= 0) {
    fchmod(descriptor_, old.st_mode & 07777);
  }
  // Only a named file can take another's place in one step.
  if (temporary_.empty()) NameTemporarily();
  Close();
  if (rename(temporary_.c_str(), target.c_str()) != 0) Fail("cannot name the file", target, errno);
  Named();
}

void NewFile::Named() {
  published_ = true;
  temporary_.clear();
  PendingFiles::Forget(std::exchange(pendingSlot_, -1));
}

bool MoveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  const int error = errno;
  if (error == EEXIST) return false;
  // The file system (or the kernel) has no rename that refuses to replace.
  if (error == EINVAL || error == ENOSYS || error == ENOTSUP) return MoveByLink(from, to);
  Fail("cannot name the file", to, error);
}

bool MoveByLink(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (link(from.c_str(), to.c_str()) != 0) {
    if (errno == EEXIST) return false;
    Fail("cannot name the file", to, errno);
  }
  // The file is in place under its new name whatever happens to the old one.
  unlink(from.c_str());
  return true;
}

}  // namespace pelvar::Platform
