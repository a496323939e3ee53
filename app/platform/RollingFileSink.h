#pragma once

#include <spdlog/sinks/base_sink.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

namespace pelvar::Platform {

// The log's file target. Each line reads
//   yyyy-MM-dd HH:mm:ss.ffff|LEVEL|logger|message
// in local time, with the level in capitals (TRACE, DEBUG, INFO, WARN, ERROR, FATAL); a message
// of several lines gives each of them the prefix, and its lines are written together. The file
// stays open and every message is written straight to it. Before a message that would take the
// file above archiveAboveSize bytes, or the first of a day later than the file's last write, the
// file is archived: "name.1.ext" is the newest archive, at most maxArchiveFiles are kept and none
// last written more than maxArchiveDays ago. Runs that log to the same file at once decide on its
// real size and write each message under one advisory lock on it; a run whose file another run
// archived opens the new one. Missing folders are created. Failures never reach the caller: the
// message is lost.
class RollingFileSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  RollingFileSink(std::filesystem::path path, std::uintmax_t archiveAboveSize, int maxArchiveFiles,
                  int maxArchiveDays);
  ~RollingFileSink() override;

  RollingFileSink(const RollingFileSink&) = delete;
  RollingFileSink& operator=(const RollingFileSink&) = delete;

  // The archive with the given number (1 is the newest): "dir/name.<number>.ext".
  static std::filesystem::path ArchivePath(const std::filesystem::path& path, int number);

  // The message's log lines, each with its line end.
  static std::string FormatLine(const spdlog::details::log_msg& message);

 protected:
  void sink_it_(const spdlog::details::log_msg& message) override;
  void flush_() override;

 private:
  bool Open();
  // Under the lock: archives the file when the line is due in a new one (false: open it and try
  // again), else writes the line (true). False too when another run archived the open file.
  bool WriteLocked(std::string_view line, spdlog::log_clock::time_point now);
  // Whether the open file still has the path's name (another run may have archived it); fills
  // status with the open file's.
  bool StillNamed(struct stat& status) const;
  void Close();
  void Archive(spdlog::log_clock::time_point now);
  void RemoveOldArchives(spdlog::log_clock::time_point now);

  std::filesystem::path path_;
  std::uintmax_t archiveAboveSize_;
  int maxArchiveFiles_;
  int maxArchiveDays_;
  int descriptor_ = -1;
};

}  // namespace pelvar::Platform
