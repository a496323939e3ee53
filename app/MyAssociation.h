#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Registers the converter, for the current user, as a program that opens Markdown files.
// Windows only: elsewhere the switch only says so.
namespace pelvar::MyAssociation {

// Writes the program's file type (progId), its icon and open command (the executable exePath,
// named appName) and offers it for files with the extension ext, then tells the shell. Keeps an
// extension's file type that is already set.
void AssociateToFiles(std::string_view appName, std::string_view exePath, std::string_view progId,
                      std::string_view ext);

// Tells the shell that file associations changed; failures are ignored.
void RefreshShell();

// The shell's change notification; nothing happens where the system has none.
void SHChangeNotify(std::int32_t eventId, std::uint32_t flags, const void* item1,
                    const void* item2);

}  // namespace pelvar::MyAssociation
