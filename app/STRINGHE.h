#pragma once

#include <string>

// The converter's message table: English from the start, Italian after SetLangIta.
namespace pelvar::STRINGHE {

extern std::string Banner;
extern std::string HelpText;
extern std::string CurrentLanguage;
extern std::string ErrorPrefix;
extern std::string CannotCreateAppDir;
extern std::string NoArgumentsOrFiles;
extern std::string ProcessingFile;
extern std::string ProcessedFilesCount;
extern std::string ExtractedFilesCount;
extern std::string WritingSettingsError;
extern std::string AutoSilentLabel;
extern std::string CssThemeLabel;
extern std::string FileNotFound;
extern std::string FileInaccessible;
extern std::string FileWrongFormat;
extern std::string SearchingCss;
extern std::string CssFileFound;
extern std::string UsingDefaultCss;
extern std::string CustomCssInvalid;
extern std::string CustomCssNotSaved;
extern std::string UsingCss;
extern std::string LoadedCss;
extern std::string CssReadError;
extern std::string CheckingCss;
extern std::string UpdateFound;
extern std::string AlreadyUpToDate;
extern std::string UpdateCheckError;
extern std::string ShortcutWindowsOnly;
extern std::string ShortcutCreated;
extern std::string ShortcutExists;
extern std::string AssociationDone;
extern std::string AssociationError;
extern std::string AssociationWindowsOnly;

// Replaces every message with its Italian text.
void SetLangIta();

}  // namespace pelvar::STRINGHE
