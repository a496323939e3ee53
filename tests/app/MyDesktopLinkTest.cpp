// The desktop shortcut's Windows logic, driven against a stand-in for the script host.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "app/MyDesktopLink.h"
#include "app/MyShell.h"
#include "tests/app/AppStateGuard.h"
#include "tests/app/WindowsShellStandIns.h"

namespace pelvar::Testing {
namespace {

using MyDesktopLink::AppShortcutToDesktop;
using MyDesktopLink::NewGuid;
using MyDesktopLink::ShortcutScript;

// Accepts any lower-case GUID in the name; the version and variant digits are checked by the GUID
// test further down.
const std::regex kScriptName(
    "create_shortcut_[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\.vbs");

// A desktop and a temporary folder of the test's own.
class MyDesktopLinkWindows : public testing::Test {
 protected:
  std::filesystem::path Desktop() const { return state_.Home().Desktop(); }
  std::filesystem::path Temp() const { return state_.Home().Root() / "tmp"; }

  // Must stay the first member: the initialisers below call state_.Home(), and members are built
  // in the order of their declaration. They are destroyed in reverse, so the two variables go
  // before the state does.
  AppStateGuard state_;
  ScopedVariable desktop_{"XDG_DESKTOP_DIR", state_.Home().Desktop().c_str()};
  // The path is a temporary that ends with this initialiser, so the pointer is valid only while
  // the ScopedVariable is being constructed.
  ScopedVariable temp_{"TMPDIR", (state_.Home().Root() / "tmp").c_str()};
  ScopedWindowsShell windows_;

  void SetUp() override {
    std::filesystem::create_directories(Desktop());
    // The folder has to exist even for tests that expect no script, because is_empty() throws on a
    // missing path.
    std::filesystem::create_directories(Temp());
  }
};

TEST_F(MyDesktopLinkWindows, RunsTheScriptHostOnAScriptThatIsDeletedAfterwards) {
  testing::internal::CaptureStdout();
  AppShortcutToDesktop();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Desktop shortcuts created\n");
  ASSERT_EQ(windows_.starter.launches.size(), 1u);
  const auto& launch = windows_.starter.launches[0];
  EXPECT_EQ(launch.program, "wscript.exe");
  // Guards the lines below: front() needs a character, and with a length of 1 the count size() - 2
  // would wrap round to a huge number.
  ASSERT_GE(launch.arguments.size(), 2u);
  EXPECT_EQ(launch.arguments.front(), '"');
  EXPECT_EQ(launch.arguments.back(), '"');
  // Strips the surrounding quotes: for a quoted "/t/a.vbs", 10 characters long, it takes 8
  // characters from index 1.
  const std::filesystem::path script = launch.arguments.substr(1, launch.arguments.size() - 2);
  EXPECT_EQ(script.parent_path(), Temp());
  EXPECT_TRUE(std::regex_match(script.filename().string(), kScriptName)) << script;
  // The file is gone by now, so its content is checked below through the text the starter kept in
  // launch.script.
  EXPECT_FALSE(std::filesystem::exists(script));

  const std::string exe = MyShell::GetExePath();
  const std::string folder = std::filesystem::path(exe).parent_path().string();
  // Each script line after the first begins with CRLF and 16 spaces, and the comparison includes
  // them.
  const std::string indent = "\r\n" + std::string(16, ' ');
  EXPECT_EQ(launch.script,
            "Set oWS = WScript.CreateObject(\"WScript.Shell\")" + indent +
                "Set oLink = oWS.CreateShortcut(\"" + (Desktop() / "pelvar.lnk").string() + "\")" +
                indent + "oLink.TargetPath = \"" + exe + "\"" + indent +
                "oLink.WorkingDirectory = \"" + folder + "\"" + indent + "oLink.Save");
  // Exactly one wait of 5000 ms is expected; a second wait, or none, fails.
  EXPECT_EQ(launch.waits, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(5000)});
}

TEST_F(MyDesktopLinkWindows, AnExistingShortcutIsOnlyReported) {
  // The content is no real link: the presence of the file alone stops the run before anything is
  // launched.
  WriteFile(Desktop() / "pelvar.lnk", "link");
  testing::internal::CaptureStdout();
  AppShortcutToDesktop();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Desktop shortcut yet exists\n");
  EXPECT_TRUE(windows_.starter.launches.empty());
  EXPECT_TRUE(std::filesystem::is_empty(Temp()));
}

TEST_F(MyDesktopLinkWindows, AScriptHostThatCannotStartIsReportedAndTheScriptDeleted) {
  windows_.starter.fail = true;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  AppShortcutToDesktop();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "! Error The file is corrupted, not accessible or of wrong format: \n"
            "wscript.exe cannot be found\n");
  // The starter records the attempt even though it fails. The script text it holds shows that the
  // file had been written before the start, so the empty folder below means it was deleted.
  ASSERT_EQ(windows_.starter.launches.size(), 1u);
  EXPECT_NE(windows_.starter.launches[0].script, "");
  EXPECT_TRUE(std::filesystem::is_empty(Temp()));
}

// VBScript strings have no backslash escapes, so doubling the backslashes of a Windows path would
// change the path.
TEST(MyDesktopLinkScript, PathsAreInsertedAsTheyAre) {
  EXPECT_EQ(
      ShortcutScript("C:\\Users\\me\\Desktop\\pelvar.lnk", "C:\\Tools\\pelvar.exe", "C:\\Tools"),
      "Set oWS = WScript.CreateObject(\"WScript.Shell\")\r\n"
      "                Set oLink = oWS.CreateShortcut(\"C:\\Users\\me\\Desktop\\pelvar.lnk\")\r\n"
      "                oLink.TargetPath = \"C:\\Tools\\pelvar.exe\"\r\n"
      "                oLink.WorkingDirectory = \"C:\\Tools\"\r\n"
      "                oLink.Save");
}

// The "4" is the version digit. The digit after the next dash is 8, 9, a or b because its top two
// bits are fixed at 10. Two calls must differ, which rules out a constant or a repeated seed.
TEST(MyDesktopLinkScript, GuidsAreRandomVersionFour) {
  const std::regex guid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  const std::string first = NewGuid();
  EXPECT_TRUE(std::regex_match(first, guid)) << first;
  EXPECT_NE(NewGuid(), first);
}

TEST(MyDesktopLinkOtherSystems, OnlySaysItIsForWindows) {
  AppStateGuard state;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  AppShortcutToDesktop();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "! Error Desktop shortcuts are only supported on Windows\n");
}

}  // namespace
}  // namespace pelvar::Testing
