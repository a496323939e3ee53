#include "app/MyInit.h"

#include <exception>
#include <filesystem>

#include "app/MyConsole.h"
#include "app/STRINGHE.h"
#include "app/platform/ConsoleStreams.h"
#include "app/platform/ErrorDescription.h"
#include "app/platform/ProgramIdentity.h"
#include "app/platform/SystemLocale.h"
#include "app/platform/UserFolders.h"

namespace pelvar::MyInit {
namespace {

std::string Join(const std::string& folder, const char* name) {
  return (std::filesystem::path(folder) / name).string();
}

std::string DocumentsAppDir(const std::string& appName) {
  return (Platform::DocumentsFolder() / appName).string();
}

// The initial value must not throw during static initialisation; InitVars reports the failure.
std::string InitialAppDir(const std::string& appName) {
  try {
    return DocumentsAppDir(appName);
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

// Defined in this order: later initial values read earlier ones.
std::string AppName = Platform::ProgramName();
std::string AppDir = InitialAppDir(AppName);
std::string LightCssResource = AppName + ".light.css";
std::string DarkCssResource = AppName + ".dark.css";
std::string ReadmePath = "README.html";
std::string ReadmeResource = AppName + ".README.html";
std::string LeggimiPath = "LEGGIMI.html";
std::string LeggimiResource = AppName + ".LEGGIMI.html";
std::string LicenzaPath = "licenza.txt";
std::string LicenzaResource = AppName + ".licenza.txt";
std::string LicensePath = "license.txt";
std::string LicenseResource = AppName + ".license.txt";

void InitLanguage() {
  if (Platform::InstalledUiLanguage() == "it") STRINGHE::SetLangIta();
}

void InitVars() {
  try {
    AppName = Platform::ProgramName();
    // Empty while unknown, so that no folder of the working directory is taken for it.
    AppDir.clear();
    AppDir = DocumentsAppDir(AppName);
    if (!std::filesystem::is_directory(AppDir)) std::filesystem::create_directories(AppDir);
  } catch (const std::exception& error) {
    MyConsole::WriteError(STRINGHE::CannotCreateAppDir + AppDir + "\n" +
                          Platform::DescribeError(error));
    // Only a person can answer; a script or CI must not hang here.
    if (Platform::StandardInputIsTerminal()) Platform::ReadStandardInputLine();
  }
  ReadmePath = Join(AppDir, "README.html");
  LeggimiPath = Join(AppDir, "LEGGIMI.html");
  LicenzaPath = Join(AppDir, "licenza.txt");
  LicensePath = Join(AppDir, "license.txt");
}

}  // namespace pelvar::MyInit
