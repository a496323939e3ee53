#include "app/platform/ProgramIdentity.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "app/BuildInfo.h"

namespace pelvar::Platform {

std::string ProgramName() {
  std::error_code error;
  std::string exe = std::filesystem::read_symlink("/proc/self/exe", error).string();
  if (error || exe.empty()) return "pelvar";
  // The kernel marks an executable replaced on disk while it runs.
  constexpr std::string_view deleted = " (deleted)";
  if (exe.size() > deleted.size() && exe.ends_with(deleted))
    exe.resize(exe.size() - deleted.size());
  std::string name = std::filesystem::path(exe).stem().string();
  return name.empty() ? "pelvar" : name;
}

std::string ProgramVersion() { return BuildInfo::Version; }

}  // namespace pelvar::Platform
