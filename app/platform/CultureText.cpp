#include "app/platform/CultureText.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "app/platform/SystemLocale.h"

namespace pelvar::Platform {
namespace {

icu::Locale CurrentLocale() {
  const std::string culture = CurrentCultureName();
  return culture.empty() ? icu::Locale::getRoot() : icu::Locale(culture.c_str());
}

icu::UnicodeString Decode(std::string_view text) {
  return icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

}  // namespace

std::string LowerCurrentCulture(std::string_view text) {
  std::string lower;
  Decode(text).toLower(CurrentLocale()).toUTF8String(lower);
  return lower;
}

std::string UpperCurrentCulture(std::string_view text) {
  std::string upper;
  Decode(text).toUpper(CurrentLocale()).toUTF8String(upper);
  return upper;
}

}  // namespace pelvar::Platform
