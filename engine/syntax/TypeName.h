#pragma once

#include <string>
#include <typeinfo>

namespace Zarodor::Syntax {

/// The unqualified name of a type ("ParagraphBlock" for Zarodor::Syntax::ParagraphBlock), for
/// the messages that name a node's type.
std::string GetTypeName(const std::type_info& type);

/// The unqualified name of an object's dynamic type.
template <class T>
std::string GetTypeName(const T& object) {
  return GetTypeName(typeid(object));
}

}  // namespace Zarodor::Syntax
