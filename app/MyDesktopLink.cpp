/*
 * Puts a shortcut to the program on the desktop by writing a temporary VBScript and running it
 * with wscript.exe. AppShortcutToDesktop settles the paths and stops early when there is no
 * Windows shell or the shortcut is already there. CreateShortcutViaVBScript then writes the
 * script, starts the host and waits for a limited time, while a ScriptFile object removes the
 * script at the end. Errors travel as exceptions up to AppShortcutToDesktop, which reports them.
 */
#include "app/MyDesktopLink.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <system_error>

#include "app/MyConsole.h"
#include "app/MyInit.h"
#include "app/MyShell.h"
#include "app/STRINGHE.h"
#include "app/StringExt.h"
#include "app/platform/TextFile.h"
#include "app/platform/UserFolders.h"
#include "app/platform/WindowsShell.h"

namespace pelvar::MyDesktopLink {
namespace {

constexpr std::chrono::milliseconds kScriptHostWait{5000};

// Deletes the script whichever way the shortcut step ends.
class ScriptFile {
 public:
  explicit ScriptFile(std::filesystem::path path) : path_(std::move(path)) {}
  ~ScriptFile() {
    std::error_code ignored;
    // The overloads with an error code do not throw on file system errors, which matters in a
    // destructor that may run while another exception is under way. A script that was never
    // written is simply skipped.
    if (std::filesystem::is_regular_file(path_, ignored)) std::filesystem::remove(path_, ignored);
  }
  // A copy would delete the file as soon as either object went away.
  ScriptFile(const ScriptFile&) = delete;
  ScriptFile& operator=(const ScriptFile&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

std::string ShortcutScript(std::string_view shortcutPath, std::string_view targetPath,
                           std::string_view workingFolder) {
  const std::string next = "\r\n" + std::string(16, ' ');
  std::string script = "Set oWS = WScript.CreateObject(\"WScript.Shell\")";
  script.append(next)
      .append("Set oLink = oWS.CreateShortcut(\"")
      .append(shortcutPath)
      .append("\")");
  script.append(next).append("oLink.TargetPath = \"").append(targetPath).append("\"");
  script.append(next).append("oLink.WorkingDirectory = \"").append(workingFolder).append("\"");
  // The link exists only in memory until Save, so this line has to follow the property settings.
  script.append(next).append("oLink.Save");
  return script;
}

std::string NewGuid() {
  std::random_device seed;
  // Two 32-bit draws form one 64-bit seed. The cast comes before the shift because a 32-bit value
  // cannot be shifted by 32.
  std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
  std::uint64_t high = random();
  std::uint64_t low = random();
  // Version 4 (random) and the standard variant, like any freshly made GUID.
  high = (high & ~0xF000ull) | 0x4000ull;
  // The top two bits become 10: a fourth group of ffff turns into bfff.
  low = (low & ~(0xC000ull << 48)) | (0x8000ull << 48);
  // 32 hex digits, 4 hyphens and the closing zero.
  char text[37];
  std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(high >> 32),
                static_cast<unsigned>((high >> 16) & 0xFFFF), static_cast<unsigned>(high & 0xFFFF),
                static_cast<unsigned>(low >> 48),
                static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
  return text;
}

void CreateShortcutViaVBScript(const std::string& shortcutPath, const std::string& targetPath,
                               const std::string& workingFolder) {
  // Declared first, so that the script is removed on every way out, including the throw below. The
  // GUID keeps runs at the same moment from sharing a name.
  const ScriptFile script(std::filesystem::temp_directory_path() /
                          ("create_shortcut_" + NewGuid() + ".vbs"));
  Platform::WriteAllText(script.Path(), ShortcutScript(shortcutPath, targetPath, workingFolder));
  Platform::WindowsShell* shell = Platform::ActiveWindowsShell();
  if (shell == nullptr) throw std::runtime_error("the Windows Script Host is not available");
  std::unique_ptr<Platform::StartedProcess> host =
      shell->processes.Start("wscript.exe", StringExt::Quoted(script.Path().string()));
  // A script host still running after the wait is left to finish on its own.
  host->WaitForExit(kScriptHostWait);
}

void AppShortcutToDesktop() {
  if (Platform::ActiveWindowsShell() == nullptr) {
    MyConsole::WriteError(STRINGHE::ShortcutWindowsOnly);
    return;
  }
  try {
    const std::filesystem::path shortcut = Platform::DesktopFolder() / (MyInit::AppName + ".lnk");
    const std::string exe = MyShell::GetExePath();
    std::error_code error;
    // An existing shortcut is left as it is, whatever it points to. A failed query counts as no
    // shortcut, and creation goes on.
    if (std::filesystem::is_regular_file(shortcut, error)) {
      MyConsole::WriteLine(STRINGHE::ShortcutExists);
      return;
    }
    CreateShortcutViaVBScript(shortcut.string(), exe,
                              std::filesystem::path(exe).parent_path().string());
    MyConsole::WriteLine(STRINGHE::ShortcutCreated);
  } catch (const std::exception& error) {
    MyConsole::WriteError(STRINGHE::FileInaccessible + "\n" + error.what());
  }
}

}  // namespace pelvar::MyDesktopLink
