/*
 * Exercises a file that is written under a temporary name in its target folder and gets its real
 * name at the end: Publish and the two move functions refuse a taken name by returning false,
 * while Replace swaps the file in. The destructor removes a file that got no name, so tests close
 * a scope first and then list the folder. Names shows temporary files as well, so its exact lists
 * prove that nothing is left behind.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/platform/NewFile.h"
#include "tests/app/PelvarProcess.h"

namespace pelvar::Testing {
namespace {

using Platform::IsTemporaryName;
using Platform::MoveByLink;
using Platform::MoveWithoutReplacing;
using Platform::NewFile;

// directory_iterator gives no fixed order, so the names are sorted to compare with a literal list.
std::vector<std::string> Names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The names a reader of the folder can take for documents: all but temporary ones.
std::vector<std::string> DocumentNames(const std::filesystem::path& folder) {
  std::vector<std::string> names = Names(folder);
  std::erase_if(names, [](const std::string& name) { return IsTemporaryName(name); });
  return names;
}

TEST(NewFile, IsHiddenUntilPublishedAndNeverReplacesAnything) {
  TempHome home;
  WriteFile(home.Root() / "taken.html", "mine");
  std::filesystem::create_directory(home.Root() / "folder.html");
  // exists() follows links and would call this name free, though the link itself takes it.
  std::filesystem::create_symlink(home.Root() / "nowhere", home.Root() / "dangling.html");
  {
    NewFile file(home.Root());
    file.Write("page ");
    file.Write("bytes");
    EXPECT_EQ(DocumentNames(home.Root()),
              (std::vector<std::string>{"dangling.html", "folder.html", "taken.html"}));
    for (const char* taken : {"taken.html", "folder.html", "dangling.html"}) {
      // A refused name leaves the file open to another try: the Publish below succeeds after three
      // refusals.
      EXPECT_FALSE(file.Publish(taken)) << taken;
    }
    EXPECT_TRUE(file.Publish("free.html"));
  }
  EXPECT_EQ(ReadFile(home.Root() / "free.html"), "page bytes");
  EXPECT_EQ(ReadFile(home.Root() / "taken.html"), "mine");
  EXPECT_TRUE(std::filesystem::is_empty(home.Root() / "folder.html"));
  // Had Publish written through the link, its target would exist now.
  EXPECT_FALSE(std::filesystem::exists(home.Root() / "nowhere"));
  EXPECT_EQ(Names(home.Root()),
            (std::vector<std::string>{"dangling.html", "folder.html", "free.html", "taken.html"}));
}

TEST(NewFile, UnpublishedFileIsRemoved) {
  TempHome home;
  {
    NewFile file(home.Root());
    file.Write("x");
    EXPECT_EQ(DocumentNames(home.Root()), std::vector<std::string>{});
  }
  {
    NewFile file(home.Root());
    // The name is taken after the NewFile was made, so only the check at Publish can notice it.
    WriteFile(home.Root() / "a.html", "mine");
    EXPECT_FALSE(file.Publish("a.html"));
  }
  EXPECT_EQ(Names(home.Root()), std::vector<std::string>{"a.html"});
}

TEST(NewFile, FolderThatCannotHoldItThrows) {
  TempHome home;
  EXPECT_THROW(NewFile(home.Root() / "missing"), std::filesystem::filesystem_error);
  WriteFile(home.Root() / "file", "");
  EXPECT_THROW(NewFile(home.Root() / "file"), std::filesystem::filesystem_error);
}

TEST(NewFile, ModeIsThatOfAnyNewFile) {
  TempHome home;
  // A new file normally gets 0666 less the umask: 0666 & ~027 is 0640. A private mode left from
  // the temporary file would show up below.
  const mode_t mask = umask(027);
  {
    NewFile file(home.Root());
    EXPECT_TRUE(file.Publish("page.html"));
  }
  // The umask belongs to the whole process, so it is put back before an assertion can leave the
  // test.
  umask(mask);
  struct stat status {};
  ASSERT_EQ(stat((home.Root() / "page.html").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

// Replace swaps the whole new file in for the old one, which lends it its permissions; a folder
// is never replaced.
TEST(NewFile, ReplaceTakesThePlaceOfTheOldFileInOneStep) {
  TempHome home;
  WriteFile(home.Root() / "settings", "old");
  // 0600 differs from the 0644 a new file gets under the common umask of 022, so the check below
  // shows that the old mode was taken over.
  chmod((home.Root() / "settings").c_str(), 0600);
  std::filesystem::create_directory(home.Root() / "folder");
  {
    NewFile file(home.Root());
    file.Write("new");
    EXPECT_EQ(ReadFile(home.Root() / "settings"), "old") << "nothing changes before the end";
    file.Replace("settings");
  }
  EXPECT_EQ(ReadFile(home.Root() / "settings"), "new");
  struct stat status {};
  ASSERT_EQ(stat((home.Root() / "settings").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  {
    NewFile file(home.Root());
    file.Replace("fresh");
    NewFile another(home.Root());
    // The refused file still has its temporary name, which its destructor clears away before the
    // listing.
    EXPECT_THROW(another.Replace("folder"), std::filesystem::filesystem_error);
  }
  EXPECT_EQ(Names(home.Root()), (std::vector<std::string>{"folder", "fresh", "settings"}));
}

// The way for file systems without a rename that refuses to replace.
TEST(NewFile, MoveByLinkNeverReplaces) {
  TempHome home;
  WriteFile(home.Root() / "from", "new");
  WriteFile(home.Root() / "taken", "mine");
  EXPECT_FALSE(MoveByLink(home.Root() / "from", home.Root() / "taken"));
  EXPECT_EQ(ReadFile(home.Root() / "taken"), "mine");
  EXPECT_TRUE(MoveByLink(home.Root() / "from", home.Root() / "to"));
  EXPECT_EQ(ReadFile(home.Root() / "to"), "new");
  EXPECT_EQ(Names(home.Root()), (std::vector<std::string>{"taken", "to"}));
  // The earlier move took "from" away; a missing source is an error, while false is kept for a
  // taken target.
  EXPECT_THROW(MoveByLink(home.Root() / "from", home.Root() / "again"),
               std::filesystem::filesystem_error);
}

TEST(NewFile, MoveWithoutReplacingKeepsWhatIsThere) {
  TempHome home;
  WriteFile(home.Root() / "from", "new");
  WriteFile(home.Root() / "taken", "mine");
  EXPECT_FALSE(MoveWithoutReplacing(home.Root() / "from", home.Root() / "taken"));
  EXPECT_EQ(ReadFile(home.Root() / "taken"), "mine");
  EXPECT_TRUE(MoveWithoutReplacing(home.Root() / "from", home.Root() / "to"));
  EXPECT_EQ(Names(home.Root()), (std::vector<std::string>{"taken", "to"}));
}

}  // namespace
}  // namespace pelvar::Testing
