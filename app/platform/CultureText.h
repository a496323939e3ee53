#pragma once

#include <string>
#include <string_view>

namespace pelvar::Platform {

// Casing with the rules of the current culture (CurrentCultureName): under Turkish "I" becomes
// dotless "ı". The invariant culture applies where no culture is set.
std::string LowerCurrentCulture(std::string_view text);
std::string UpperCurrentCulture(std::string_view text);

}  // namespace pelvar::Platform
