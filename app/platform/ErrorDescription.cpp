#include "app/platform/ErrorDescription.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>
#include <typeinfo>

namespace pelvar::Platform {
namespace {

std::string TypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = (status == 0 && demangled) ? demangled.get() : type.name();
  // The library's ABI tag tells the user nothing.
  constexpr std::string_view abiTag = "__cxx11::";
  for (std::size_t at = name.find(abiTag); at != std::string::npos; at = name.find(abiTag, at)) {
    name.erase(at, abiTag.size());
  }
  return name;
}

}  // namespace

std::string DescribeError(const std::exception& error) {
  return TypeName(typeid(error)) + ": " + error.what();
}

}  // namespace pelvar::Platform
