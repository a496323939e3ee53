/*
 * Checks how command line arguments turn into files: %NAME% variables are replaced, wildcards are
 * matched within one folder, and arguments that name no file give nothing. The pattern tests share
 * a fixture that fills a temporary folder and makes its parent the current folder, since relative
 * patterns start from there. The last test checks the path of the running program.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/MyShell.h"
#include "tests/app/AppStateGuard.h"
#include "tests/app/PelvarProcess.h"

namespace pelvar::Testing {
namespace {

using MyShell::ExpandEnvironmentVariables;
using MyShell::ExpandFilePaths;
using MyShell::GetExePath;

TEST(MyShellVariables, PercentNamesAreReplacedWhereTheVariableIsSet) {
  // A null value leaves the variable unset, which differs from the empty one: %PELVAR_TEST_E%
  // vanishes from the text, while %PELVAR_TEST_UNSET% stays as typed.
  ScopedVariable a("PELVAR_TEST_A", "x"), b("PELVAR_TEST_B", "y"), empty("PELVAR_TEST_E", ""),
      unset("PELVAR_TEST_UNSET", nullptr);
  const std::pair<const char*, const char*> cases[] = {
      {"%PELVAR_TEST_A%", "x"},
      {"%PELVAR_TEST_A%%PELVAR_TEST_B%", "xy"},
      {"a%PELVAR_TEST_A%b/%PELVAR_TEST_B%.md", "axb/y.md"},
      {"%PELVAR_TEST_E%notes", "notes"},
      {"%PELVAR_TEST_UNSET%", "%PELVAR_TEST_UNSET%"},
      // An unknown name keeps its text; its closing '%' may open the next name.
      {"%PELVAR_TEST_UNSET%PELVAR_TEST_A%", "%PELVAR_TEST_UNSETx"},
      {"%pelvar_test_a%", "%pelvar_test_a%"},
      {"100%", "100%"},
      {"%%", "%%"},
      {"%PELVAR_TEST_A", "%PELVAR_TEST_A"},
      {"", ""},
  };
  for (const auto& [text, expanded] : cases) {
    EXPECT_EQ(ExpandEnvironmentVariables(text), expanded) << text;
  }
}

// Runs from a folder of files for the patterns to match.
class MyShellExpand : public testing::Test {
 protected:
  void SetUp() override {
    // The entry sub.md/deep.md makes sub.md a folder, so *.md also meets a folder with a matching
    // name, which must not be listed.
    for (const char* name : {"b.md", "A.md", "c.MD", "a b.md", "notes.txt", "README", ".hidden.md",
                             "sub.md/deep.md"}) {
      WriteFile(Dir() / name, "x");
    }
    // The current folder belongs to the whole process. TearDown goes back to this one, before
    // home_ is destroyed.
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(home_.Root());
  }
  void TearDown() override { std::filesystem::current_path(previous_); }

  std::filesystem::path Dir() const { return home_.Root() / "dir"; }

  // Joins by hand with a slash and does not normalize, because results keep the folder as it was
  // typed, such as ./dir/../dir.
  static std::vector<std::string> In(const std::string& folder,
                                     const std::vector<std::string>& names) {
    std::vector<std::string> paths;
    for (const std::string& name : names) paths.push_back(folder + "/" + name);
    return paths;
  }

  TempHome home_;
  std::filesystem::path previous_;
};

TEST_F(MyShellExpand, WildcardsMatchFilesOfOneFolderInNameOrder) {
  // Case is ignored in matching and in sorting. "a b.md" comes before "A.md" because a blank sorts
  // before a dot. The pattern *.* also takes README, which has no dot, and a name without
  // wildcards finds its file in any case.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"dir/*.md", In("dir", {".hidden.md", "a b.md", "A.md", "b.md", "c.MD"})},
      {"dir/?.md", In("dir", {"A.md", "b.md", "c.MD"})},
      {"dir/*.*",
       In("dir", {".hidden.md", "a b.md", "A.md", "b.md", "c.MD", "notes.txt", "README"})},
      {"dir/*", In("dir", {".hidden.md", "a b.md", "A.md", "b.md", "c.MD", "notes.txt", "README"})},
      {"dir/readme", In("dir", {"README"})},
      {"dir/B.MD", In("dir", {"b.md"})},
      {"dir/*.txt", In("dir", {"notes.txt"})},
      {"./dir/../dir/a*", In("./dir/../dir", {"a b.md", "A.md"})},
      {"dir/sub.md/*", In("dir/sub.md", {"deep.md"})},
  };
  for (const auto& [pattern, files] : cases) {
    EXPECT_EQ(ExpandFilePaths({pattern}), files) << pattern;
  }
}

TEST_F(MyShellExpand, AbsoluteFoldersStayAbsoluteAndBareNamesUseTheCurrentFolder) {
  const std::string dir = Dir().string();
  EXPECT_EQ(ExpandFilePaths({dir + "/b*"}), In(dir, {"b.md"}));
  std::filesystem::current_path(Dir());
  // Compared with current_path() and not Dir(), since the two can spell one folder differently
  // when a symbolic link lies on the way.
  EXPECT_EQ(ExpandFilePaths({"?.md"}),
            In(std::filesystem::current_path().string(), {"A.md", "b.md", "c.MD"}));
}

TEST_F(MyShellExpand, EnvironmentVariablesNameTheFolder) {
  ScopedVariable notes("PELVAR_TEST_NOTES", Dir().c_str());
  EXPECT_EQ(ExpandFilePaths({"%PELVAR_TEST_NOTES%/*.txt"}), In(Dir().string(), {"notes.txt"}));
}

// A file whose name holds %NAME% is named as written; the variable counts only where no such
// file is, and in patterns.
TEST_F(MyShellExpand, FileNamedLikeAVariableIsTakenAsWritten) {
  ScopedVariable b("PELVAR_TEST_B", "b");
  WriteFile(Dir() / "%PELVAR_TEST_B%.md", "x");
  // In the third case no file is spelled exactly so, because of the capital MD. The variable is
  // then replaced, and dir/b.MD finds b.md.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"dir/%PELVAR_TEST_B%.md", In("dir", {"%PELVAR_TEST_B%.md"})},
      {(Dir() / "%PELVAR_TEST_B%.md").string(), In(Dir().string(), {"%PELVAR_TEST_B%.md"})},
      {"dir/%PELVAR_TEST_B%.MD", In("dir", {"b.md"})},
      {"dir/%PELVAR_TEST_B%?md", In("dir", {"b.md"})},
  };
  for (const auto& [argument, files] : cases) {
    EXPECT_EQ(ExpandFilePaths({argument}), files) << argument;
  }
}

TEST_F(MyShellExpand, NothingMatchesForFoldersSwitchesMissingFoldersAndBareRoots) {
  for (const char* argument : {"dir/sub.md", "dir/nothing*", "-s", "--css", "missing/*.md",
                               "dir/notes.txt/x", "dir/", "/", "//", ""}) {
    EXPECT_EQ(ExpandFilePaths({argument}), std::vector<std::string>{}) << argument;
  }
}

TEST_F(MyShellExpand, FilesNamedTwiceComeTwiceInArgumentOrder) {
  // The pattern finds b.md again and it is not removed as a duplicate, while the switch between
  // the two adds nothing.
  EXPECT_EQ(ExpandFilePaths({"dir/b.md", "-l", "dir/?.md"}),
            In("dir", {"b.md", "A.md", "b.md", "c.MD"}));
}

TEST(MyShellExe, IsTheRunningProgram) {
  const std::string exe = GetExePath();
  EXPECT_TRUE(std::filesystem::path(exe).is_absolute()) << exe;
  // Compares the files themselves and not their paths, because /proc/self/exe is a link to the
  // program.
  EXPECT_TRUE(std::filesystem::equivalent(exe, "/proc/self/exe")) << exe;
}

}  // namespace
}  // namespace pelvar::Testing
