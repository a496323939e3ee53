#pragma once

#include <string>
#include <string_view>

// A shortcut to the converter on the user's desktop. Windows only: elsewhere the switch only
// says so.
namespace pelvar::MyDesktopLink {

// Creates "<AppName>.lnk" on the desktop unless it exists.
void AppShortcutToDesktop();

// Writes the script that makes the shortcut into the temporary folder, runs it with the script
// host (waiting at most 5 seconds) and deletes it again, also after a failure, which is then
// thrown on.
void CreateShortcutViaVBScript(const std::string& shortcutPath, const std::string& targetPath,
                               const std::string& workingFolder);

// The script's text for the three paths, inserted as they are.
std::string ShortcutScript(std::string_view shortcutPath, std::string_view targetPath,
                           std::string_view workingFolder);

// A new random identifier: 32 lower-case hexadecimal digits grouped 8-4-4-4-12.
std::string NewGuid();

}  // namespace pelvar::MyDesktopLink
