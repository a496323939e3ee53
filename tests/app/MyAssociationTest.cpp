// The file association's Windows logic, driven against an in-memory registry.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/MyAssociation.h"
#include "tests/app/AppStateGuard.h"
#include "tests/app/WindowsShellStandIns.h"

namespace pelvar::Testing {
namespace {

using MyAssociation::AssociateToFiles;
using MyAssociation::RefreshShell;
using Platform::RegistryValue;
using Platform::RegistryValueKind;

// The path is only text for the in-memory registry. Expected() spells it out again, so the two
// must change together.
constexpr const char* kExe = "C:\\Tools\\pelvar.exe";

RegistryValue Text(const std::string& data) { return {RegistryValueKind::String, data}; }

// The keys that hold values, with their values.
std::map<std::string, MemoryRegistry::Values, Testing::CaseInsensitiveLess> WithValues(
    const MemoryRegistry& registry) {
  std::map<std::string, MemoryRegistry::Values, Testing::CaseInsensitiveLess> keys;
  for (const auto& [path, values] : registry.keys) {
    // Keys that exist without values are dropped, so the comparison with Expected() does not
    // depend on whether parents such as "...\\pelvar.mdfile\\shell" are recorded.
    if (!values.empty()) keys[path] = values;
  }
  return keys;
}

// Lists the complete result for the arguments the tests pass; only the default value of ".md"
// varies. Comparing maps with == checks the stored key strings themselves, not the comparator, so
// a missing key, an extra key with values or a change of letter case in a path fails the test.
std::map<std::string, MemoryRegistry::Values, Testing::CaseInsensitiveLess> Expected(
    const RegistryValue& extensionDefault) {
  // The quotes keep a path with spaces in one argument, and the Windows shell puts the opened
  // file's path in place of %1. In the icon text, the quotes end before ",0", which selects the
  // first icon of the program.
  const std::string command = "\"C:\\Tools\\pelvar.exe\" \"%1\"";
  const std::string icon = "\"C:\\Tools\\pelvar.exe\",0";
  return {
      {"Software\\Classes\\pelvar.mdfile", {{"", Text("MD File (opened by pelvar.exe)")}}},
      {"Software\\Classes\\pelvar.mdfile\\DefaultIcon", {{"", Text(icon)}}},
      {"Software\\Classes\\pelvar.mdfile\\shell\\open\\command", {{"", Text(command)}}},
      {"Software\\Classes\\Applications\\pelvar.exe\\shell\\open\\command", {{"", Text(command)}}},
      {"Software\\Classes\\Applications\\pelvar.exe\\DefaultIcon", {{"", Text(icon)}}},
      {"Software\\Classes\\.md\\OpenWithProgids",
       {{"pelvar.mdfile", RegistryValue{RegistryValueKind::None, ""}}}},
      {"Software\\Classes\\.md\\OpenWithList", {{"pelvar.exe", Text("")}}},
      {"Software\\Classes\\.md", {{"", extensionDefault}}},
  };
}

TEST(MyAssociationWindows, WritesEveryEntryClosesEveryKeyAndTellsTheShell) {
  AppStateGuard state;
  // This object decides the branch taken: without it the same call only reports that association
  // is for Windows, as the last test of the suite shows.
  ScopedWindowsShell windows;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  AssociateToFiles("pelvar.exe", kExe, "pelvar.mdfile", "md");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Successfully associated files with this application.\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(WithValues(windows.registry), Expected(Text("pelvar.mdfile")));
  EXPECT_EQ(windows.registry.openKeys, 0);
  // An ASSERT, because the lines below index the first call and must not run on an empty list.
  ASSERT_EQ(windows.notification.calls.size(), 1u);
  EXPECT_EQ(windows.notification.calls[0].eventId, 0x8000000);
  EXPECT_EQ(windows.notification.calls[0].flags, 0u);
  EXPECT_EQ(windows.notification.calls[0].item1, nullptr);
  EXPECT_EQ(windows.notification.calls[0].item2, nullptr);
}

// The second run finds ".md" already naming "pelvar.mdfile" and must leave the same values behind.
// The shell is told once per call, even when nothing has changed.
TEST(MyAssociationWindows, RunTwiceWritesTheSameValues) {
  AppStateGuard state;
  ScopedWindowsShell windows;
  testing::internal::CaptureStdout();
  AssociateToFiles("pelvar.exe", kExe, "pelvar.mdfile", "md");
  AssociateToFiles("pelvar.exe", kExe, "pelvar.mdfile", "md");
  // The text is thrown away, but the call is still needed: it ends the capture, and googletest
  // allows only one capture of a stream at a time.
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(WithValues(windows.registry), Expected(Text("pelvar.mdfile")));
  EXPECT_EQ(windows.notification.calls.size(), 2u);
}

// One starting state of the ".md" default value and the value expected afterwards. An empty
// optional means that the value does not exist at all, which is not the same as empty text. The
// name becomes part of the test's name, so it must be unique and made of letters and digits.
struct DefaultCase {
  const char* name;
  std::optional<RegistryValue> before;
  RegistryValue after;
};

// Googletest finds this overload by the argument's type and prints the case's name instead of the
// raw bytes of the struct.
void PrintTo(const DefaultCase& c, std::ostream* out) { *out << c.name; }

class MyAssociationExtensionDefault : public testing::TestWithParam<DefaultCase> {};

// Another program's file type is kept; a missing, blank or non-text one is replaced.
TEST_P(MyAssociationExtensionDefault, IsSetOnlyWhenItNamesNoFileType) {
  AppStateGuard state;
  ScopedWindowsShell windows;
  // Indexing creates the key before the run; for "Missing" the key itself stays absent.
  if (GetParam().before) windows.registry.keys["Software\\Classes\\.md"][""] = *GetParam().before;
  testing::internal::CaptureStdout();
  AssociateToFiles("pelvar.exe", kExe, "pelvar.mdfile", "md");
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(WithValues(windows.registry), Expected(GetParam().after));
}

// "WhiteSpace" ends in a no-break space, which a check for ASCII blanks alone would take for a
// file type and keep. "NotText" holds "1" as a number, so it is the kind of the value, not its
// content, that gets it replaced.
INSTANTIATE_TEST_SUITE_P(
    Values, MyAssociationExtensionDefault,
    testing::Values(DefaultCase{"Missing", std::nullopt, Text("pelvar.mdfile")},
                    DefaultCase{"OtherType", Text("Other.md"), Text("Other.md")},
                    DefaultCase{"Empty", Text(""), Text("pelvar.mdfile")},
                    DefaultCase{"WhiteSpace", Text(" \t\u00A0"), Text("pelvar.mdfile")},
                    DefaultCase{"NotText", RegistryValue{RegistryValueKind::DWord, "1"},
                                Text("pelvar.mdfile")}),
    [](const testing::TestParamInfo<DefaultCase>& info) { return info.param.name; });

// When the registry refuses a value of kind None, the entry is written again as empty text and the
// run still counts as a success. Windows reads the file type from the value's name here, so the
// data may be empty.
TEST(MyAssociationWindows, UntypedValueRefusedBecomesEmptyText) {
  AppStateGuard state;
  ScopedWindowsShell windows;
  windows.registry.refuseUntypedValues = true;
  testing::internal::CaptureStdout();
  AssociateToFiles("pelvar.exe", kExe, "pelvar.mdfile", "md");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Successfully associated files with this application.\n");
  EXPECT_EQ(windows.registry.keys["Software\\Classes\\.md\\OpenWithProgids"]["pelvar.mdfile"],
            Text(""));
}

TEST(MyAssociationWindows, FailureIsReportedWithoutNotificationOrSuccessLine) {
  AppStateGuard state;
  ScopedWindowsShell windows;
  windows.registry.failOnKey = "Software\\Classes\\Applications\\pelvar.exe\\DefaultIcon";
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  AssociateToFiles("pelvar.exe", kExe, "pelvar.mdfile", "md");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // "Error" appears twice because the console's own "! Error " prefix comes before a message that
  // itself starts with "Error associating files: ".
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "! Error Error associating files: access denied: "
            "Software\\Classes\\Applications\\pelvar.exe\\DefaultIcon\n");
  EXPECT_TRUE(windows.notification.calls.empty());
  EXPECT_EQ(windows.registry.openKeys, 0);
  // The entries before the failing one stay written.
  EXPECT_EQ(windows.registry.keys["Software\\Classes\\pelvar.mdfile"][""],
            Text("MD File (opened by pelvar.exe)"));
  // Uses contains() because indexing would create the key. Its absence shows that the run stopped
  // at the failing key, without undoing the entries written earlier.
  EXPECT_FALSE(windows.registry.keys.contains("Software\\Classes\\.md"));
}

// All entries are in place when the shell is told, so a failed notification changes neither the
// success line nor the empty error output.
TEST(MyAssociationWindows, AShellThatMissesTheNewsDoesNotSpoilTheResult) {
  AppStateGuard state;
  ScopedWindowsShell windows;
  windows.notification.fail = true;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  AssociateToFiles("pelvar.exe", kExe, "pelvar.mdfile", "md");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Successfully associated files with this application.\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(MyAssociationOtherSystems, OnlySaysItIsForWindows) {
  AppStateGuard state;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  AssociateToFiles("pelvar.exe", kExe, "pelvar.mdfile", "md");
  RefreshShell();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "! Error File association is only available on Windows.\n");
}

}  // namespace
}  // namespace pelvar::Testing
