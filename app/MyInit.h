#pragma once

#include <optional>
#include <string>
#include <string_view>

// Program-wide values and the first start-up steps.
namespace pelvar::MyInit {

// File-type identifier of the file association.
inline constexpr std::string_view ProgId = "pelvar.mdfile";
// The extension the association registers.
inline constexpr std::string_view FileExtension = "md";
// The program's name as a constant (help text, version-file name).
inline constexpr std::string_view ProgramName = "pelvar";

// The program's own name, read from its identity.
extern std::string AppName;
// The program folder: the user's Documents folder joined with AppName.
extern std::string AppDir;
extern std::string LightCssResource;
extern std::string DarkCssResource;
extern std::string ReadmePath;
extern std::string ReadmeResource;
extern std::string LeggimiPath;
extern std::string LeggimiResource;
extern std::string LicenzaPath;
extern std::string LicenzaResource;
extern std::string LicensePath;
extern std::string LicenseResource;

// Whether the program folder is known and exists. Without it nothing but the pages is written.
bool HasAppDir();

// Switches the messages to Italian when the installed user-interface language is Italian.
void InitLanguage();

// Sets AppName, AppDir and the document paths, and creates the program folder. A folder that
// cannot be created is reported (then, on a terminal, the user's Enter is awaited) and the run
// goes on without it.
void InitVars();

// The text of the embedded "light" or "dark" theme (the name compared after lower-casing), or
// none for any other name or when it cannot be read (reported).
std::optional<std::string> GetEmbeddedCss(std::string_view theme);

// Copies the four embedded documents into the program folder where they are missing. True when
// any copy step answered true; false, with nothing copied, without a program folder.
bool InitEmbeddedFiles();

// Copies the embedded file named resource to target unless a file with content exists there; an
// empty one counts as missing, any other existing file is never touched. The copy is written
// whole before it gets its name, so a failed one leaves no file. True when target exists
// afterwards or there is no such resource; false after a failure. Reports to the log only.
bool CopyResourceStreamToFileIfNeeded(const std::string& target, const std::string& resource);

}  // namespace pelvar::MyInit
