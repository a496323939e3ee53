/*
 * Checks how the UI language and the culture name are derived from LC_ALL, LC_MESSAGES, LC_CTYPE
 * and LANG. Each table row gives the four values and the two expected results. A non-empty LC_ALL
 * decides both; otherwise the language follows LC_MESSAGES and the culture LC_CTYPE, with LANG as
 * the fallback.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "app/platform/SystemLocale.h"
#include "tests/app/AppStateGuard.h"

namespace pelvar::Testing {
namespace {

using Platform::CurrentCultureName;
using Platform::InstalledUiLanguage;

struct LocaleCase {
  const char* name;
  const char* lcAll;
  const char* lcMessages;
  const char* lcCtype;
  const char* lang;
  const char* language;
  const char* culture;
};

// GoogleTest finds this by argument-dependent lookup, so failures show the row's name.
void PrintTo(const LocaleCase& c, std::ostream* out) { *out << c.name; }

class SystemLocaleFromEnvironment : public testing::TestWithParam<LocaleCase> {};

TEST_P(SystemLocaleFromEnvironment, LanguageAndCulture) {
  const LocaleCase& c = GetParam();
  // Null entries are passed too, so that the machine's own locale cannot change a result.
  ScopedVariable all("LC_ALL", c.lcAll), messages("LC_MESSAGES", c.lcMessages),
      ctype("LC_CTYPE", c.lcCtype), lang("LANG", c.lang);
  EXPECT_EQ(InstalledUiLanguage(), c.language);
  EXPECT_EQ(CurrentCultureName(), c.culture);
}

// In MessagesAndCtypeApart, LC_MESSAGES "C" gives "en" while LC_CTYPE "tr_TR.UTF-8" gives "tr_TR",
// so LANG "it_IT" has no effect.
INSTANTIATE_TEST_SUITE_P(
    Variables, SystemLocaleFromEnvironment,
    testing::Values(
        LocaleCase{"Unset", nullptr, nullptr, nullptr, nullptr, "en", ""},
        LocaleCase{"LangC", nullptr, nullptr, nullptr, "C", "en", ""},
        LocaleCase{"LangPosix", nullptr, nullptr, nullptr, "POSIX", "en", ""},
        LocaleCase{"LangCUtf8", nullptr, nullptr, nullptr, "C.UTF-8", "en", ""},
        LocaleCase{"LangItalian", nullptr, nullptr, nullptr, "it_IT.UTF-8", "it", "it_IT"},
        LocaleCase{"ModifierDropped", nullptr, nullptr, nullptr, "de_DE@euro", "de", "de_DE"},
        LocaleCase{"LanguageOnly", nullptr, nullptr, nullptr, "it", "it", "it"},
        LocaleCase{"CaseNormalised", nullptr, nullptr, nullptr, "IT_it", "it", "it_IT"},
        LocaleCase{"LcAllWins", "tr_TR.UTF-8", "it_IT", "en_US", "en_US", "tr", "tr_TR"},
        LocaleCase{"EmptyLcAllIsUnset", "", "it_IT", "tr_TR", "en_US", "it", "tr_TR"},
        LocaleCase{"MessagesAndCtypeApart", nullptr, "C", "tr_TR.UTF-8", "it_IT", "en", "tr_TR"},
        LocaleCase{"LangEnglish", nullptr, nullptr, nullptr, "en_US", "en", "en_US"}),
    [](const testing::TestParamInfo<LocaleCase>& info) { return info.param.name; });

}  // namespace
}  // namespace pelvar::Testing
