#include "app/MyInit.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "app/MyConsole.h"
#include "app/MyLog.h"
#include "app/STRINGHE.h"
#include "app/platform/ConsoleStreams.h"
#include "app/platform/CultureText.h"
#include "app/platform/EmbeddedFiles.h"
#include "app/platform/ErrorDescription.h"
#include "app/platform/NewFile.h"
#include "app/platform/ProgramIdentity.h"
#include "app/platform/SystemLocale.h"
#include "app/platform/TextFile.h"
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

// A document that a failed copy of an older version left empty counts as missing.
bool HasContent(const std::filesystem::path& target) {
  return Platform::RegularFileSize(target).value_or(0) > 0;
}

bool IsEmptyFile(const std::filesystem::path& target) {
  return Platform::RegularFileSize(target) == 0u;
}

// Writes bytes whole under a temporary name and only then names the file target: in place of an
// empty file, else only where nothing is. A second run that copied it first is as good.
void WriteDocument(const std::filesystem::path& target, std::string_view bytes) {
  Platform::NewFile file(target.parent_path());
  file.Write(bytes);
  const std::string name = target.filename().string();
  if (IsEmptyFile(target)) {
    file.Replace(name);
  } else if (!file.Publish(name) && !HasContent(target)) {
    throw std::filesystem::filesystem_error("cannot create the file", target,
                                            std::make_error_code(std::errc::file_exists));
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

bool HasAppDir() {
  std::error_code error;
  return !AppDir.empty() && std::filesystem::is_directory(AppDir, error);
}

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
    MyConsole::WriteError(STRINGHE::CannotCreateAppDir, MyConsole::Quote{AppDir},
                          "\n" + Platform::DescribeError(error));
    // Only a person can answer; a script or CI must not hang here.
    if (Platform::StandardInputIsTerminal()) Platform::ReadStandardInputLine();
  }
  ReadmePath = Join(AppDir, "README.html");
  LeggimiPath = Join(AppDir, "LEGGIMI.html");
  LicenzaPath = Join(AppDir, "licenza.txt");
  LicensePath = Join(AppDir, "license.txt");
}

std::optional<std::string> GetEmbeddedCss(std::string_view theme) {
  try {
    const std::string name = Platform::LowerCurrentCulture(theme);
    const std::string* resource = nullptr;
    if (name == "light") {
      resource = &LightCssResource;
    } else if (name == "dark") {
      resource = &DarkCssResource;
    } else {
      return std::nullopt;
    }
    const std::optional<std::string_view> bytes = Platform::FindEmbeddedFile(*resource);
    if (!bytes) {
      MyConsole::WriteError(STRINGHE::CssReadError + *resource);
      return std::nullopt;
    }
    std::string css = Platform::DecodeText(*bytes);
    MyConsole::WriteLine(STRINGHE::LoadedCss + std::string(theme));
    return css;
  } catch (const std::exception& error) {
    MyConsole::WriteError(error.what());
    return std::nullopt;
  }
}

bool InitEmbeddedFiles() {
  // The document paths would then name the working folder.
  if (!HasAppDir()) return false;
  // Every copy runs, whatever the ones before it answered.
  const bool readme = CopyResourceStreamToFileIfNeeded(ReadmePath, ReadmeResource);
  const bool leggimi = CopyResourceStreamToFileIfNeeded(LeggimiPath, LeggimiResource);
  const bool license = CopyResourceStreamToFileIfNeeded(LicensePath, LicenseResource);
  const bool licenza = CopyResourceStreamToFileIfNeeded(LicenzaPath, LicenzaResource);
  return readme || leggimi || license || licenza;
}

bool CopyResourceStreamToFileIfNeeded(const std::string& target, const std::string& resource) {
  try {
    if (HasContent(target)) return true;
    const std::optional<std::string_view> bytes = Platform::FindEmbeddedFile(resource);
    if (!bytes) {
      MyLog::Error(STRINGHE::FileInaccessible + target);
      return true;
    }
    WriteDocument(target, *bytes);
    MyLog::Error("OK copy " + target);
    return true;
  } catch (const std::exception& error) {
    MyLog::Error(STRINGHE::FileInaccessible + target + "\n" + Platform::DescribeError(error));
    return false;
  }
}

}  // namespace pelvar::MyInit
