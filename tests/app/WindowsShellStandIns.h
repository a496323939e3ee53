#pragma once

// In-memory stand-ins for the Windows services, so that the association and shortcut logic runs
// on any system.

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/platform/WindowsShell.h"
#include "tests/app/PelvarProcess.h"

namespace pelvar::Platform {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RegistryValue to give readable failure messages.
inline void PrintTo(const RegistryValue& value, std::ostream* out) {
  // Indexed by the enum's numeric value: the order must follow RegistryValueKind, and a new kind
  // needs a name here or the read goes past the array.
  const char* kinds[] = {"String", "None", "DWord"};
  *out << kinds[static_cast<int>(value.kind)] << " \"" << value.data << "\"";
}

}  // namespace pelvar::Platform

namespace pelvar::Testing {

// Registry paths compare without regard to ASCII case, as Windows compares them.
struct CaseInsensitiveLess {
  bool operator()(const std::string& a, const std::string& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      // tolower is undefined for negative values, which a plain char can hold for bytes above
      // 0x7F.
      return std::tolower(static_cast<unsigned char>(x)) <
             std::tolower(static_cast<unsigned char>(y));
    });
  }
};

class MemoryRegistry : public Platform::CurrentUserRegistry {
 public:
  using Values = std::map<std::string, Platform::RegistryValue, CaseInsensitiveLess>;

  std::unique_ptr<Platform::RegistryKey> CreateSubKey(std::string_view path) override {
    return Open(std::string(path));
  }

  // Every key that exists, with its values.
  std::map<std::string, Values, CaseInsensitiveLess> keys;
  // Up by one for each live Key and down when it is destroyed, so zero means that the code closed
  // all it opened.
  int openKeys = 0;
  bool refuseUntypedValues = false;  // SetValue of kind None throws
  // Empty turns this off; otherwise the whole path must match, so the subkeys of a refused key can
  // still be opened.
  std::string failOnKey;             // opening a key of this path throws

 private:
  class Key : public Platform::RegistryKey {
   public:
    Key(MemoryRegistry& registry, std::string path) : registry_(registry), path_(std::move(path)) {
      ++registry_.openKeys;
    }
    ~Key() override { --registry_.openKeys; }
    std::unique_ptr<Platform::RegistryKey> CreateSubKey(std::string_view path) override {
      return registry_.Open(path_ + "\\" + std::string(path));
    }
    std::optional<Platform::RegistryValue> GetValue(std::string_view name) override {
      const Values& values = registry_.keys[path_];
      auto found = values.find(std::string(name));
      if (found == values.end()) return std::nullopt;
      return found->second;
    }
    void SetValue(std::string_view name, const Platform::RegistryValue& value) override {
      if (registry_.refuseUntypedValues && value.kind == Platform::RegistryValueKind::None) {
        throw std::runtime_error("untyped values are not supported");
      }
      // Names that differ only in case share one entry: the value is replaced and the first
      // spelling stays.
      registry_.keys[path_][std::string(name)] = value;
    }

   private:
    MemoryRegistry& registry_;
    std::string path_;
  };

  std::unique_ptr<Platform::RegistryKey> Open(const std::string& path) {
    // Neither path sorts before the other, so they are equal but for case; throwing here leaves
    // the map untouched.
    if (!failOnKey.empty() && !CaseInsensitiveLess()(path, failOnKey) &&
        !CaseInsensitiveLess()(failOnKey, path)) {
      throw std::runtime_error("access denied: " + path);
    }
    // Parent keys come into being with their child, as in the registry.
    for (std::size_t at = path.find('\\'); at != std::string::npos; at = path.find('\\', at + 1)) {
      // Opening "A\B\C" adds "A" and "A\B" here and the full path below; operator[] leaves the
      // values of an existing key alone.
      keys[path.substr(0, at)];
    }
    keys[path];
    return std::make_unique<Key>(*this, path);
  }
};

class RecordingNotification : public Platform::ShellNotification {
 public:
  struct Call {
    std::int32_t eventId;
    std::uint32_t flags;
    // Only the pointer is kept, so compare it but do not follow it once the call has returned.
    const void* item1;
    const void* item2;
  };
  void ChangeNotify(std::int32_t eventId, std::uint32_t flags, const void* item1,
                    const void* item2) override {
    calls.push_back({eventId, flags, item1, item2});
    if (fail) throw std::runtime_error("shell32 is not loaded");
  }
  std::vector<Call> calls;
  bool fail = false;
};

// Records each start, with the text of the script it is given (read while it exists).
class RecordingStarter : public Platform::HiddenProcessStarter {
 public:
  struct Launch {
    std::string program;
    std::string arguments;
    std::string script;  // the file the arguments name, read at the start
    std::vector<std::chrono::milliseconds> waits;
  };

  std::unique_ptr<Platform::StartedProcess> Start(std::string_view program,
                                                  std::string_view arguments) override {
    Launch launch{std::string(program), std::string(arguments), "", {}};
    std::string path = launch.arguments;
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"') {
      path = path.substr(1, path.size() - 2);
    }
    if (std::filesystem::exists(path)) launch.script = ReadFile(path);
    launches.push_back(std::move(launch));
    if (fail) throw std::runtime_error("wscript.exe cannot be found");
    return std::make_unique<Started>(*this, launches.size() - 1);
  }

  std::vector<Launch> launches;
  bool fail = false;

 private:
  // Holds an index rather than a pointer, since a later Start may make the vector move its
  // elements.
  class Started : public Platform::StartedProcess {
   public:
    Started(RecordingStarter& starter, std::size_t index) : starter_(starter), index_(index) {}
    // Reports an exit at once without sleeping; a test reads the requested timeout from waits.
    bool WaitForExit(std::chrono::milliseconds timeout) override {
      starter_.launches[index_].waits.push_back(timeout);
      return true;
    }

   private:
    RecordingStarter& starter_;
    std::size_t index_;
  };
};

// Puts the stand-ins in place of this system's (absent) Windows services for one test.
class ScopedWindowsShell {
 public:
  ScopedWindowsShell()
      : shell_{registry, notification, starter}, previous_(Platform::UseWindowsShell(&shell_)) {}
  ~ScopedWindowsShell() { Platform::UseWindowsShell(previous_); }
  ScopedWindowsShell(const ScopedWindowsShell&) = delete;
  ScopedWindowsShell& operator=(const ScopedWindowsShell&) = delete;

  MemoryRegistry registry;
  RecordingNotification notification;
  RecordingStarter starter;

 private:
  Platform::WindowsShell shell_;
  Platform::WindowsShell* previous_;
};

}  // namespace pelvar::Testing
