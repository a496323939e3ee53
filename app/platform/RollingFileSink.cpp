#include "app/platform/RollingFileSink.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <system_error>
#include <utility>

namespace pelvar::Platform {
namespace {

constexpr int kLockAttempts = 8;

// An advisory lock on the open log file for one decision and one line, shared by every run that
// writes the log. Where the file system keeps no locks, nothing is held.
class Lock {
 public:
  explicit Lock(int descriptor) : descriptor_(descriptor) {
    while (flock(descriptor_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~Lock() { flock(descriptor_, LOCK_UN); }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

 private:
  int descriptor_;
};

// The line in one piece, as far as the file takes it.
void WriteWhole(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// A run stamps many lines within a second, and each line asks for the day of the log's last
// write as well: the last two seconds asked are kept.
std::tm LocalTime(std::time_t time) {
  struct Entry {
    bool Valid = false;
    std::time_t Time = 0;
    std::tm Local{};
  };
  thread_local std::array<Entry, 2> cache;
  for (const Entry& entry : cache) {
    if (entry.Valid && entry.Time == time) return entry.Local;
  }
  std::tm local{};
  localtime_r(&time, &local);
  cache[1] = cache[0];
  cache[0] = {true, time, local};
  return local;
}

// `value` in at least `width` decimal digits, zero-padded (value >= 0), as "%0*d" writes it.
char* PutDigits(char* out, int value, int width) {
  char digits[16];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  for (; width > count; --width) *out++ = '0';
  while (count > 0) *out++ = digits[--count];
  return out;
}

int LocalDay(std::time_t time) {
  std::tm local = LocalTime(time);
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

int LocalDay(spdlog::log_clock::time_point time) {
  return LocalDay(spdlog::log_clock::to_time_t(time));
}

std::string_view LevelName(spdlog::level::level_enum level) {
  switch (level) {
    case spdlog::level::trace:
      return "TRACE";
    case spdlog::level::debug:
      return "DEBUG";
    case spdlog::level::info:
      return "INFO";
    case spdlog::level::warn:
      return "WARN";
    case spdlog::level::err:
      return "ERROR";
    case spdlog::level::critical:
      return "FATAL";
    default:
      return "OFF";
  }
}

}  // namespace

RollingFileSink::RollingFileSink(std::filesystem::path path, std::uintmax_t archiveAboveSize,
                                 int maxArchiveFiles, int maxArchiveDays)
    : path_(std::move(path)),
      archiveAboveSize_(archiveAboveSize),
      maxArchiveFiles_(maxArchiveFiles),
      maxArchiveDays_(maxArchiveDays) {}

RollingFileSink::~RollingFileSink() { Close(); }

std::filesystem::path RollingFileSink::ArchivePath(const std::filesystem::path& path, int number) {
  std::filesystem::path archive = path;
  archive.replace_filename(path.stem().string() + "." + std::to_string(number) +
                           path.extension().string());
  return archive;
}

std::string RollingFileSink::FormatLine(const spdlog::details::log_msg& message) {
  using namespace std::chrono;
  const auto sinceEpoch = message.time.time_since_epoch();
  const std::time_t seconds = duration_cast<std::chrono::seconds>(sinceEpoch).count();
  // Ten-thousandths of a second, truncated; a time before the epoch still gets 0..9999.
  auto fraction = duration_cast<microseconds>(sinceEpoch - std::chrono::seconds(seconds)).count();
  std::time_t wholeSeconds = seconds;
  if (fraction < 0) {
    fraction += 1000000;
    --wholeSeconds;
  }
  std::tm local = LocalTime(wholeSeconds);
  char stamp[80];
  const int year = local.tm_year + 1900;
  if (year >= 0) {
    // The same text as the format below, without a format string to read for every line.
    char* out = PutDigits(stamp, year, 4);
    *out++ = '-';
    out = PutDigits(out, local.tm_mon + 1, 2);
    *out++ = '-';
    out = PutDigits(out, local.tm_mday, 2);
    *out++ = ' ';
    out = PutDigits(out, local.tm_hour, 2);
    *out++ = ':';
    out = PutDigits(out, local.tm_min, 2);
    *out++ = ':';
    out = PutDigits(out, local.tm_sec, 2);
    *out++ = '.';
    out = PutDigits(out, static_cast<int>(fraction / 100), 4);
    *out = '\0';
  } else {
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d.%04d", year, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(fraction / 100));
  }
  std::string prefix(stamp);
  prefix.append("|").append(LevelName(message.level)).append("|");
  prefix.append(message.logger_name.data(), message.logger_name.size()).append("|");
  // Each line of a message of several (an error's description) gets the prefix, so that the log
  // reads line by line.
  const std::string_view payload(message.payload.data(), message.payload.size());
  std::string lines;
  lines.reserve(payload.size() + prefix.size() + 1);
  std::size_t start = 0;
  for (std::size_t end = payload.find('\n'); end != std::string_view::npos;
       end = payload.find('\n', start)) {
    lines.append(prefix).append(payload.substr(start, end + 1 - start));
    start = end + 1;
  }
  lines.append(prefix).append(payload.substr(start)).append("\n");
  return lines;
}

void RollingFileSink::sink_it_(const spdlog::details::log_msg& message) {
  const std::string line = FormatLine(message);
  // Another run may archive the file between opening and locking it; the next attempt opens the
  // file that then has the name. A few attempts are more than two runs ever need.
  for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
    if (descriptor_ < 0 && !Open()) return;
    if (WriteLocked(line, message.time)) return;
    Close();
  }
}

bool RollingFileSink::WriteLocked(std::string_view line, spdlog::log_clock::time_point now) {
  const Lock lock(descriptor_);
  struct stat status {};
  if (!StillNamed(status)) return false;
  // The file's real size and last write decide, whoever wrote it: other runs write too.
  const auto size = static_cast<std::uintmax_t>(status.st_size);
  // A line stamped before midnight that waited for the lock while another run began the new
  // day's file belongs in that file: only a later day starts a new one.
  if (size > 0 &&
      (LocalDay(now) > LocalDay(status.st_mtime) || size + line.size() > archiveAboveSize_)) {
    Archive(now);
    return false;
  }
  WriteWhole(descriptor_, line);
  return true;
}

void RollingFileSink::flush_() {}

bool RollingFileSink::Open() {
  std::error_code ignored;
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ignored);
  // Not inherited by the programs the converter starts (the desktop opener).
  descriptor_ = open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  return descriptor_ >= 0;
}

bool RollingFileSink::StillNamed(struct stat& status) const {
  struct stat named {};
  return fstat(descriptor_, &status) == 0 && stat(path_.c_str(), &named) == 0 &&
         named.st_dev == status.st_dev && named.st_ino == status.st_ino;
}

void RollingFileSink::Close() {
  if (descriptor_ >= 0) close(descriptor_);
  descriptor_ = -1;
}

void RollingFileSink::Archive(spdlog::log_clock::time_point now) {
  std::error_code ignored;
  std::filesystem::remove(ArchivePath(path_, maxArchiveFiles_), ignored);
  for (int number = maxArchiveFiles_ - 1; number >= 1; --number) {
    std::filesystem::path from = ArchivePath(path_, number);
    if (std::filesystem::exists(from, ignored)) {
      std::filesystem::rename(from, ArchivePath(path_, number + 1), ignored);
    }
  }
  if (maxArchiveFiles_ > 0) {
    std::filesystem::rename(path_, ArchivePath(path_, 1), ignored);
  } else {
    std::filesystem::remove(path_, ignored);
  }
  RemoveOldArchives(now);
}

void RollingFileSink::RemoveOldArchives(spdlog::log_clock::time_point now) {
  const std::time_t oldest =
      spdlog::log_clock::to_time_t(now - std::chrono::hours(24) * maxArchiveDays_);
  for (int number = 1; number <= maxArchiveFiles_; ++number) {
    std::filesystem::path archive = ArchivePath(path_, number);
    struct stat status {};
    if (stat(archive.c_str(), &status) == 0 && status.st_mtime < oldest) {
      std::error_code ignored;
      std::filesystem::remove(archive, ignored);
    }
  }
}

}  // namespace pelvar::Platform
