#pragma once

#include <filesystem>

namespace pelvar::Platform {

// The user's Documents folder: XDG_DOCUMENTS_DIR, else its entry in user-dirs.dirs under
// $XDG_CONFIG_HOME (default ~/.config), else $HOME/Documents. Throws std::runtime_error when
// the home folder is unknown.
std::filesystem::path DocumentsFolder();

// The user's Desktop folder, found the same way (XDG_DESKTOP_DIR, else $HOME/Desktop).
std::filesystem::path DesktopFolder();

}  // namespace pelvar::Platform
