#pragma once

#include <type_traits>
#include <typeinfo>

#include "engine/helpers/DynamicTypeCache.h"
#include "engine/syntax/MarkdownObject.h"

namespace Zarodor::Syntax {

/// The cached type test: whether `node` is a T or derives from T, decided by `dynamic_cast` once
/// per dynamic type. This is how code asks about extension node types; core node types are
/// asked through their stored kind (`GetNodeType()`), see engine/README.md.
template <class T>
bool Is(const MarkdownObject& node) noexcept {
  if constexpr (std::is_base_of_v<T, MarkdownObject>) {
    return true;
  } else {
    return Helpers::DynamicTypeCache<T, MarkdownObject>::Test(node);
  }
}

/// `node` as a T when it is one (see `Is`), else null. A null `node` gives null.
template <class T>
T* As(MarkdownObject* node) noexcept {
  return node != nullptr && Is<T>(*node) ? static_cast<T*>(node) : nullptr;
}

template <class T>
const T* As(const MarkdownObject* node) noexcept {
  return node != nullptr && Is<T>(*node) ? static_cast<const T*>(node) : nullptr;
}

/// Whether `node` (a block or an inline) is exactly the core class T, not a class built on it:
/// for the few rules that a family's subclass of a core class must not meet (only exactly a
/// paragraph can become a setext heading, say). The stored kind decides first, so a node of
/// another core class costs one comparison.
template <class T, class Node>
bool IsExactly(const Node& node) noexcept {
  return node.GetNodeType() == T::ClassNodeType &&
         Helpers::DynamicTypeCache<T, Node, Helpers::TypeTestKind::Exactly>::Test(node);
}

}  // namespace Zarodor::Syntax
