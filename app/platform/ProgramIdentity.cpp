/*
 * Name and version come from build constants, the two paths from the running system; a failed path
 * lookup gives an empty string.
 */
#include "app/platform/ProgramIdentity.h"

#include <dlfcn.h>

#include <filesystem>
#include <string_view>
#include <system_error>

#include "app/BuildInfo.h"

namespace pelvar::Platform {

std::string ProgramName() { return BuildInfo::ProgramName; }

std::string ProgramVersion() { return BuildInfo::Version; }

std::string ExecutablePath() {
  std::error_code error;
  std::string exe = std::filesystem::read_symlink("/proc/self/exe", error).string();
  if (error) return {};
  // The kernel marks an executable replaced on disk while it runs.
  constexpr std::string_view deleted = " (deleted)";
  if (exe.size() > deleted.size() && exe.ends_with(deleted))
    exe.resize(exe.size() - deleted.size());
  return exe;
}

std::string CodeModulePath() {
  Dl_info info{};
  // The function's own address selects the module: built into a shared library, this gives the
  // library's file, not the executable's.
  if (dladdr(reinterpret_cast<void*>(&CodeModulePath), &info) == 0 || info.dli_fname == nullptr) {
    return {};
  }
  return info.dli_fname;
}

}  // namespace pelvar::Platform
