/*
 * Turns a run-time type into the short name used in messages, by demangling it and cutting off
 * what precedes the last "::" outside template arguments.
 */
#include "engine/syntax/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Zarodor::Syntax {

std::string GetTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled != nullptr ? demangled.get() : type.name();
  // Drop the namespaces (and enclosing classes), but not inside template arguments.
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c == '<') ++depth;
    if (c == '>') --depth;
    // For "A::B<C::D>" start becomes 3 and stays there, as the inner "::" is met at depth 1.
    if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') start = i + 2;
  }
  return name.substr(start);
}

}  // namespace Zarodor::Syntax
