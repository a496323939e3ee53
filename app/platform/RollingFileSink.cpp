#include "app/platform/RollingFileSink.h"

#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <string_view>
#include <system_error>
#include <utility>

namespace pelvar::Platform {
namespace {

std::tm LocalTime(std::time_t time) {
  std::tm local{};
  localtime_r(&time, &local);
  return local;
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
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d.%04d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                static_cast<int>(fraction / 100));
  std::string line;
  const std::string_view level = LevelName(message.level);
  line.reserve(64 + message.logger_name.size() + message.payload.size());
  line.append(stamp).append("|").append(level).append("|");
  line.append(message.logger_name.data(), message.logger_name.size()).append("|");
  line.append(message.payload.data(), message.payload.size()).append("\n");
  return line;
}

void RollingFileSink::sink_it_(const spdlog::details::log_msg& message) {
  std::string line = FormatLine(message);
  if (file_ == nullptr && !Open()) return;
  const int today = LocalDay(message.time);
  if (size_ > 0 && (today != day_ || size_ + line.size() > archiveAboveSize_)) {
    Archive(message.time);
    if (!Open()) return;
  }
  day_ = today;
  size_ += std::fwrite(line.data(), 1, line.size(), file_);
  std::fflush(file_);
}

void RollingFileSink::flush_() {
  if (file_ != nullptr) std::fflush(file_);
}

bool RollingFileSink::Open() {
  std::error_code ignored;
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ignored);
  // Not inherited by the programs the converter starts (the desktop opener).
  file_ = std::fopen(path_.c_str(), "abe");
  if (file_ == nullptr) return false;
  struct stat status {};
  if (fstat(fileno(file_), &status) == 0) {
    size_ = static_cast<std::uintmax_t>(status.st_size);
    day_ = LocalDay(status.st_mtime);
  } else {
    size_ = 0;
  }
  return true;
}

void RollingFileSink::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

void RollingFileSink::Archive(spdlog::log_clock::time_point now) {
  Close();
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
