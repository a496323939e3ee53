/*
 * Checks the order in which the documents and desktop folders are looked up: the XDG variable
 * first, then the user-dirs.dirs file in the configuration folder, then a default name under HOME.
 * HOME points at a temporary folder in each test, so the real user's settings stay out of the
 * results.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/platform/UserFolders.h"
#include "tests/app/AppStateGuard.h"

namespace pelvar::Testing {
namespace {

using Platform::DesktopFolder;
using Platform::DocumentsFolder;

TEST(UserFoldersDocuments, VariableWins) {
  TempHome home;
  ScopedVariable homeVariable("HOME", home.Root().c_str());
  ScopedVariable documents("XDG_DOCUMENTS_DIR", "/srv/docs");
  ScopedVariable desktop("XDG_DESKTOP_DIR", "/srv/desk");
  EXPECT_EQ(DocumentsFolder(), "/srv/docs");
  EXPECT_EQ(DesktopFolder(), "/srv/desk");
}

TEST(UserFoldersDocuments, ThenTheUserDirsFile) {
  TempHome home;
  ScopedVariable homeVariable("HOME", home.Root().c_str());
  ScopedVariable documents("XDG_DOCUMENTS_DIR", nullptr);
  ScopedVariable desktop("XDG_DESKTOP_DIR", nullptr);
  ScopedVariable config("XDG_CONFIG_HOME", (home.Root() / "cfg").c_str());
  // The DOCUMENTSX line stands before the real one, so matching a key by its prefix would return
  // "Wrong". $HOME is expanded, while the absolute desktop path is taken as it is.
  WriteFile(home.Root() / "cfg" / "user-dirs.dirs",
            "# written by xdg-user-dirs-update\n"
            "XDG_DESKTOP_DIR=\"/data/Scrivania\"\n"
            "XDG_DOCUMENTSX_DIR=\"$HOME/Wrong\"\n"
            "XDG_DOCUMENTS_DIR=\"$HOME/Documenti\"\n");
  EXPECT_EQ(DocumentsFolder(), home.Root() / "Documenti");
  EXPECT_EQ(DesktopFolder(), "/data/Scrivania");
}

TEST(UserFoldersDocuments, DefaultConfigHomeIsUnderHome) {
  TempHome home;
  ScopedVariable homeVariable("HOME", home.Root().c_str());
  ScopedVariable documents("XDG_DOCUMENTS_DIR", nullptr);
  ScopedVariable config("XDG_CONFIG_HOME", nullptr);
  // The value is $HOME with no slash or folder after it, which must still expand.
  WriteFile(home.Root() / ".config" / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME\"\n");
  EXPECT_EQ(DocumentsFolder(), home.Root());
}

TEST(UserFoldersDocuments, FallsBackToTheHomeFolder) {
  TempHome home;
  ScopedVariable homeVariable("HOME", home.Root().c_str());
  // An empty variable counts as unset, so the lookup goes on.
  ScopedVariable documents("XDG_DOCUMENTS_DIR", "");
  ScopedVariable desktop("XDG_DESKTOP_DIR", nullptr);
  // Nothing creates "none", so there is no user-dirs.dirs to read and the default names apply.
  ScopedVariable config("XDG_CONFIG_HOME", (home.Root() / "none").c_str());
  EXPECT_EQ(DocumentsFolder(), home.Root() / "Documents");
  EXPECT_EQ(DesktopFolder(), home.Root() / "Desktop");
}

}  // namespace
}  // namespace pelvar::Testing
