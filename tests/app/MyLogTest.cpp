/*
 * Checks the log file: its name and folder, the form of its lines, and what a second InitLog or an
 * absent program folder does to it. The tests work on process-wide state, so they hold an
 * AppStateGuard first, then call InitLog, and only then log and read LogFile back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/MyInit.h"
#include "app/MyLog.h"
#include "tests/app/AppStateGuard.h"

namespace pelvar::Testing {
namespace {

using MyLog::AppLogger;
using MyLog::Error;
using MyLog::Info;
using MyLog::InitLog;
using MyLog::LogFile;

TEST(MyLogFile, IsNamedAfterTheProgramInItsFolder) {
  AppStateGuard state;
  InitLog();
  EXPECT_EQ(LogFile, (state.Home().AppDir() / "pelvar_log.txt").string());
  Info("first");
  EXPECT_TRUE(std::filesystem::exists(LogFile));
}

TEST(MyLogFile, TextIsWrittenAsItIs) {
  AppStateGuard state;
  InitLog();
  Info("braces {} and {0} and %s stay");
  Error("failed", std::runtime_error("disk full"));
  Error(std::invalid_argument("bad"));
  AppLogger().debug("debug is logged");
  AppLogger().trace("trace is not");
  std::vector<std::string> lines = Lines(ReadFile(LogFile));
  // Five calls give four lines, because trace lies below the logged level. The assertion ends the
  // test on any other count, so the indexes below stay in range.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_TRUE(lines[0].ends_with("|INFO|pelvar.MyLog|braces {} and {0} and %s stay")) << lines[0];
  EXPECT_TRUE(lines[1].ends_with("|ERROR|pelvar.MyLog|failed|std::runtime_error: disk full"))
      << lines[1];
  EXPECT_TRUE(lines[2].ends_with("|ERROR|pelvar.MyLog|std::invalid_argument: bad")) << lines[2];
  EXPECT_TRUE(lines[3].ends_with("|DEBUG|pelvar.MyLog|debug is logged")) << lines[3];
}

TEST(MyLogFile, InitLogReplacesTheEarlierTarget) {
  AppStateGuard state;
  InitLog();
  const std::string first = LogFile;
  MyInit::AppName = "other";
  InitLog();
  Info("only in the second");
  // Nothing was logged between the two InitLog calls, so the first target must leave no file
  // behind.
  EXPECT_FALSE(std::filesystem::exists(first));
  EXPECT_NE(ReadFile(LogFile).find("only in the second"), std::string::npos);
}

TEST(MyLogFile, NoProgramFolderMeansNoLogFile) {
  AppStateGuard state;
  MyInit::AppDir = (state.Home().Root() / "absent").string();
  InitLog();
  Info("lost");
  EXPECT_FALSE(std::filesystem::exists(state.Home().Root() / "absent"));
}

}  // namespace
}  // namespace pelvar::Testing
