#pragma once

#include <string>

namespace pelvar::Platform {

// Two-letter ISO 639 code of the installed user-interface language, lower case: the language
// of LC_ALL, else LC_MESSAGES, else LANG. "C", "POSIX" or nothing set count as English ("en").
std::string InstalledUiLanguage();

// ICU locale id of the current culture ("tr_TR"), from LC_ALL, else LC_CTYPE, else LANG.
// The empty string stands for the invariant culture ("C", "POSIX" or nothing set).
std::string CurrentCultureName();

}  // namespace pelvar::Platform
