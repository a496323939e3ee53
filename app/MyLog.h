#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace spdlog {
class logger;
}

// The log file in the program folder.
namespace pelvar::MyLog {

// The log file's path: "log.txt" until InitLog, then AppDir joined with AppName & "_log.txt".
extern std::string LogFile;

// The log module's own logger, "pelvar.MyLog", levels Debug to Fatal. Until InitLog its lines
// go nowhere.
spdlog::logger& AppLogger();

// Points every line of AppLogger at LogFile, replacing any earlier target. Without a program
// folder there is no log file and the lines go nowhere.
void InitLog();

// Lines through AppLogger. The text is written as it is (no formatting of braces).
void Info(std::string_view message);
void Error(std::string_view message);
// An error's description, alone or after the message and "|".
void Error(const std::exception& error);
void Error(std::string_view message, const std::exception& error);

void Flush();

}  // namespace pelvar::MyLog
