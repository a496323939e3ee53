/*
 * Checks that text given to the console writers reaches standard output or standard error and also
 * the log file, and what the title and the help print. Each test creates the guard first, because
 * its home folder holds the log and the settings file; tests that read the log then start it with
 * InitLog(). Silent mode, set directly or read from the saved settings, stops the console side
 * while the log goes on.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/MyConsole.h"
#include "app/MyLog.h"
#include "app/MyOptions.h"
#include "tests/app/AppStateGuard.h"

namespace pelvar::Testing {
namespace {

using MyConsole::ShowHelp;
using MyConsole::ShowTitle;
using MyConsole::WriteError;
using MyConsole::WriteLine;

std::string LogText(const AppStateGuard& state) { return ReadFile(state.Home().LogFile()); }

TEST(MyConsoleWriters, LinesGoToTheConsoleAndTheLog) {
  AppStateGuard state;
  MyLog::InitLog();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  WriteLine("a normal line");
  WriteError("a failure");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "a normal line\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "! Error a failure\n");
  std::vector<std::string> log = Lines(LogText(state));
  ASSERT_EQ(log.size(), 2u);
  // A log line starts with its date, so only the rest can be compared. The "! Error " prefix
  // belongs to the console and is absent from the log.
  EXPECT_TRUE(log[0].ends_with("|INFO|pelvar.MyLog|a normal line")) << log[0];
  EXPECT_TRUE(log[1].ends_with("|ERROR|pelvar.MyLog|a failure")) << log[1];
}

TEST(MyConsoleWriters, SilentModeOnlyLogs) {
  AppStateGuard state;
  MyLog::InitLog();
  MyOptions::SilentMode = true;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  WriteLine("quiet line");
  WriteError("quiet failure");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  std::string log = LogText(state);
  EXPECT_NE(log.find("|INFO|pelvar.MyLog|quiet line\n"), std::string::npos) << log;
  EXPECT_NE(log.find("|ERROR|pelvar.MyLog|quiet failure\n"), std::string::npos) << log;
}

TEST(MyConsoleWriters, LongErrorsAreShortenedOnTheConsoleOnly) {
  AppStateGuard state;
  MyLog::InitLog();
  const std::string head(1020, 'h');
  const std::string tail(1020, 't');
  // One character over the limit: 1020 + 1 + 1020 = 2041. The console keeps the first and last
  // 1020 characters and puts "..." in place of the "M", giving 2043 characters, while the log gets
  // the whole text.
  const std::string text = head + "M" + tail;  // 2041 characters
  testing::internal::CaptureStderr();
  WriteError(text);
  WriteError(head + tail);  // exactly 2040: whole
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "! Error " + head + "..." + tail + "\n! Error " + head + tail + "\n");
  std::vector<std::string> log = Lines(LogText(state));
  ASSERT_EQ(log.size(), 2u);
  EXPECT_TRUE(log[0].ends_with("|ERROR|pelvar.MyLog|" + text));
}

TEST(MyConsoleTitle, ShowsNameVersionAndBanner) {
  AppStateGuard state;
  testing::internal::CaptureStdout();
  ShowTitle();
  std::vector<std::string> lines = Lines(testing::internal::GetCapturedStdout());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], std::string(86, '*'));
  EXPECT_TRUE(lines[1].starts_with("*** ")) << lines[1];
  // Only the separator is checked, so a new version number does not break the test.
  EXPECT_NE(lines[1].find(" - "), std::string::npos) << lines[1];
  EXPECT_EQ(lines[2], "*** Converts Markdown files into self-contained HTML pages");
  EXPECT_EQ(lines[3], lines[0]);
}

TEST(MyConsoleHelp, ShowsTheHelpAndTheCurrentOptions) {
  AppStateGuard state;
  // The help reports the current language, which would otherwise depend on the machine's locale.
  ScopedVariable language("LC_ALL", "en_US.UTF-8");
  // Silent 0 becomes "OFF", and of the custom path only the file name "site.css" is shown. The
  // test never creates that style sheet.
  WriteFile(state.Home().SettingsFile(),
            "{ \"Silent\": 0, \"CssTheme\": \"custom\", \"CustomCssPath\": \"/x/y/site.css\" }");
  testing::internal::CaptureStdout();
  ShowHelp();
  const std::string out = testing::internal::GetCapturedStdout();
  // The comparison is byte for byte: the expected text mixes "\r\n" and "\n", so evening out the
  // line ends would fail here.
  EXPECT_TRUE(
      out.starts_with("*** Converts Markdown files into self-contained HTML pages\n\n"
                      "*** Syntax:\r\npelvar [SWITCHES] <a .MD file>"))
      << out;
  EXPECT_NE(out.find("-h       |--help\tShow this help.\r\n"), std::string::npos);
  EXPECT_TRUE(
      out.ends_with("\r\n*** CURRENT OPTIONS are:\n\n"
                    "Current language: EN\n"
                    "Auto silent => OFF\n"
                    "CSS Theme => Custom (site.css)\n"))
      << out;
  EXPECT_EQ(out.find("--associate"), std::string::npos);
}

TEST(MyConsoleHelp, SavedSilentModeKeepsTheHelpInTheLog) {
  AppStateGuard state;
  MyLog::InitLog();
  // Silent mode comes from this file alone. ShowHelp() must apply it before its first line, or
  // something would reach standard output.
  WriteFile(state.Home().SettingsFile(), "{ \"Silent\": 1 }");
  testing::internal::CaptureStdout();
  ShowHelp();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_NE(LogText(state).find("|INFO|pelvar.MyLog|Auto silent => ON\n"), std::string::npos);
}

}  // namespace
}  // namespace pelvar::Testing
