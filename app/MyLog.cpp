/*
 * Every writer funnels through Log into one shared logger, whose sinks InitLog sets. InitLog reads
 * AppDir and AppName, so MyInit::InitVars must run first.
 */
#include "app/MyLog.h"

#include <spdlog/logger.h>

#include <filesystem>
#include <memory>

#include "app/MyInit.h"
#include "app/platform/ErrorDescription.h"
#include "app/platform/RollingFileSink.h"

namespace pelvar::MyLog {
namespace {

constexpr std::uintmax_t kArchiveAboveSize = 99999;
constexpr int kMaxArchiveFiles = 3;
constexpr int kMaxArchiveDays = 3;

// Passing the length along means the message needs no terminating zero.
void Log(spdlog::level::level_enum level, std::string_view message) {
  AppLogger().log(spdlog::source_loc{}, level,
                  spdlog::string_view_t(message.data(), message.size()));
}

}  // namespace

std::string LogFile = "log.txt";

spdlog::logger& AppLogger() {
  // Built on first use, so logging works even during another file's static initialisation.
  static const std::shared_ptr<spdlog::logger> logger = [] {
    auto created = std::make_shared<spdlog::logger>("pelvar.MyLog");
    // spdlog's default level, info, would drop debug lines.
    created->set_level(spdlog::level::debug);
    // The writers never report their own failures.
    created->set_error_handler([](const std::string&) {});
    return created;
  }();
  return *logger;
}

void InitLog() {
  LogFile = (std::filesystem::path(MyInit::AppDir) / (MyInit::AppName + "_log.txt")).string();
  auto& sinks = AppLogger().sinks();
  // Cleared before the folder check, so a repeated call neither doubles lines nor keeps the old
  // file.
  sinks.clear();
  if (!MyInit::HasAppDir()) return;
  sinks.push_back(std::make_shared<Platform::RollingFileSink>(LogFile, kArchiveAboveSize,
                                                              kMaxArchiveFiles, kMaxArchiveDays));
}

void Info(std::string_view message) { Log(spdlog::level::info, message); }

void Error(std::string_view message) { Log(spdlog::level::err, message); }

void Error(const std::exception& error) { Error(Platform::DescribeError(error)); }

// "Copy failed" with description "denied" gives "Copy failed|denied".
void Error(std::string_view message, const std::exception& error) {
  Error(std::string(message) + "|" + Platform::DescribeError(error));
}

// Does nothing while there are no sinks.
void Flush() { AppLogger().flush(); }

}  // namespace pelvar::MyLog
