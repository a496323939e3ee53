#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The Windows services that the file association and the desktop shortcut need. This platform
// has none of them: ActiveWindowsShell() answers none, and the callers take their other-system
// branch. Tests drive the Windows logic against stand-ins through UseWindowsShell.
namespace pelvar::Platform {

enum class RegistryValueKind {
  String,  // text (REG_SZ)
  None,    // no type, zero bytes (REG_NONE)
  DWord,   // a 32-bit number (REG_DWORD), kept as its decimal text here
};

struct RegistryValue {
  RegistryValueKind kind = RegistryValueKind::String;
  std::string data;

  bool operator==(const RegistryValue&) const = default;
};

// An open key of the current user's hive; it is closed when destroyed. The empty name is the
// key's default value. Failures are thrown as std::exception.
class RegistryKey {
 public:
  virtual ~RegistryKey() = default;
  // Creates the subkey (relative path, '\' between levels) when missing and opens it for writing.
  virtual std::unique_ptr<RegistryKey> CreateSubKey(std::string_view path) = 0;
  virtual std::optional<RegistryValue> GetValue(std::string_view name) = 0;
  virtual void SetValue(std::string_view name, const RegistryValue& value) = 0;
};

// The current user's hive (HKEY_CURRENT_USER).
class CurrentUserRegistry {
 public:
  virtual ~CurrentUserRegistry() = default;
  // Creates the key (path from the hive's root) when missing and opens it with its subtree for
  // writing.
  virtual std::unique_ptr<RegistryKey> CreateSubKey(std::string_view path) = 0;
};

// The shell's change notification (SHChangeNotify of shell32).
class ShellNotification {
 public:
  virtual ~ShellNotification() = default;
  virtual void ChangeNotify(std::int32_t eventId, std::uint32_t flags, const void* item1,
                            const void* item2) = 0;
};

// A started process; destroying it releases the handle without ending the process.
class StartedProcess {
 public:
  virtual ~StartedProcess() = default;
  // Whether the process ended within the time-out.
  virtual bool WaitForExit(std::chrono::milliseconds timeout) = 0;
};

// Starts programs without the shell, with no window and the hidden window style.
class HiddenProcessStarter {
 public:
  virtual ~HiddenProcessStarter() = default;
  // arguments is the command-line text after the program, as Windows passes it.
  virtual std::unique_ptr<StartedProcess> Start(std::string_view program,
                                                std::string_view arguments) = 0;
};

struct WindowsShell {
  CurrentUserRegistry& registry;
  ShellNotification& notification;
  HiddenProcessStarter& processes;  // runs the script host, "wscript.exe"
};

// This system's Windows services: none unless the system is Windows (of the NT family).
WindowsShell* ActiveWindowsShell();

// Puts shell in place of the active services (none: no Windows services) and returns the
// services that were active.
WindowsShell* UseWindowsShell(WindowsShell* shell);

}  // namespace pelvar::Platform
