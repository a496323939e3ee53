#pragma once

#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/syntax/MarkdownObject.h"

namespace Zarodor::Helpers {
class Arena;
}  // namespace Zarodor::Helpers

namespace Zarodor::Syntax {
class MarkdownDocument;
}  // namespace Zarodor::Syntax

namespace Zarodor::Renderers::Html {

/// The id, class list and other attributes that parsers and extensions attach to a node and
/// renderers write into its start tag. It is a `MarkdownObject` so it can carry a position.
///
/// The class and property lists are shared pointers because `CopyTo` may hand the very same list
/// to another attribute set (a change through one is then seen by both), as a table taking over
/// a paragraph's attributes does.
///
/// A set made in a document's arena (`HtmlAttributesExtensions::GetAttributes`) makes its class
/// list there too, names included, so the language class of every fenced block costs no heap
/// allocation; such a list must not outlive the document. The arena owns it, so its shared
/// pointer holds no count (`use_count()` is 0, a weak pointer to it is expired) while copies still
/// name the same list. A copy of a list (`CopyTo` without sharing, or copying the vector) is on
/// the heap and independent of the document.
///
/// Attribute names are compared as HTML compares them: property names ignore ASCII case (`K` and
/// `k` are one attribute), class names are exact. Once a list holds more than a few names, the
/// set keeps an index of them, so that adding a name costs the same however many the list holds.
/// The index follows what is appended to a list (also through another set sharing it) and starts
/// over when a list shrinks or is replaced; a list changed in place at the same size must be
/// given to the set anew (assign the pointer again).
///
/// A document keeps one shared set per class that many nodes hold alone (a task item's class,
/// a fenced block's info class): `HtmlAttributesExtensions::AddClass` attaches it to a node that
/// has no set, so such a node costs no set of its own. A shared set (`IsShared`) is read-only:
/// `HtmlAttributesExtensions::GetAttributes` first gives the node its own copy, and `CopyTo`
/// copies its lists instead of handing them over.
class HtmlAttributes : public Syntax::MarkdownObject {
 public:
  /// One attribute: its name and its value (absent: written as an empty value).
  using Property = std::pair<std::string, std::optional<std::string>>;
  /// Class names; the allocator says where the list and its names live.
  using ClassList = std::pmr::vector<std::pmr::string>;
  using PropertyList = std::vector<Property>;

  HtmlAttributes() = default;

  /// The id attribute, or absent.
  std::optional<std::string> Id;
  /// Class names in order, or null.
  std::shared_ptr<ClassList> Classes;
  /// Other attributes in order, or null.
  std::shared_ptr<PropertyList> Properties;

  /// Appends a class unless an equal name (ordinal, case-sensitive) is present.
  void AddClass(std::string_view name);

  /// The same for the class `prefix` + `name`.
  void AddClass(std::string_view prefix, std::string_view name);

  /// Appends a property unless one of the same name (ASCII case ignored) exists.
  void AddPropertyIfNotExist(std::string_view name, std::optional<std::string_view> value);

  /// Whether a property of this name (ASCII case ignored) is present.
  bool HasProperty(std::string_view name) const;

  /// Whether the property at `position` of `Properties` is the first of its name (ASCII case
  /// ignored), so that writing only those writes each attribute once.
  bool IsFirstOfItsName(std::size_t position) const;

  /// The same for a number or a character, converted to text as the invariant culture writes it
  /// (a bool as "True" or "False").
  template <class T>
  requires(std::is_arithmetic_v<T>) void AddPropertyIfNotExist(std::string_view name, T value) {
    AddPropertyIfNotExist(name, std::optional<std::string_view>(ToInvariantText(value)));
  }

  /// Makes the properties named `id` and `class` (ASCII case ignored) what they name: the last
  /// `id` becomes the id, the names of each `class` (split at white space) are appended to the
  /// classes; and keeps only the first property of every other name. The set then writes each
  /// attribute once.
  void FoldProperties();

  /// Removes the properties that run script or restyle the page: event handlers (`on` followed
  /// by letters only) and `style`, ASCII case ignored.
  void RemoveScriptingProperties();

  /// Whether `name` is `expected` (lower case), ASCII case ignored, as HTML compares names.
  static bool IsNamed(std::string_view name, std::string_view expected) noexcept;

  /// Whether `name` (ASCII case ignored) is an event handler attribute or `style`.
  static bool IsScriptingName(std::string_view name) noexcept;

  /// Copies id, classes and properties to `htmlAttributes`:
  /// - id: replaced (absent included), or with `mergeIdAndProperties` only a present id;
  /// - classes: appended to the target's list (duplicates included); a target without a list
  ///   gets this list itself when `shared`, else a copy;
  /// - properties: appended (with merging, only names the target lacks); a target without a
  ///   list gets this list itself when `shared`, else a copy.
  void CopyTo(HtmlAttributes& htmlAttributes, bool mergeIdAndProperties = false,
              bool shared = true) const;

  /// Whether this is a document's shared set, which no one may change.
  bool IsShared() const noexcept { return indexes_.IsShared(); }

 private:
  friend class HtmlAttributesExtensions;
  class NameIndex;
  struct NameIndexes;
  // The indexes of both lists, made together on first need, and the shared flag: one word in
  // every set, which most sets never fill. A copied set builds its own and is not shared.
  class IndexSlot {
   public:
    IndexSlot() noexcept = default;
    IndexSlot(const IndexSlot&) noexcept {}
    IndexSlot& operator=(const IndexSlot&) noexcept;
    ~IndexSlot();
    NameIndex& Classes();
    NameIndex& Properties();
    bool IsShared() const noexcept { return (word_ & SharedBit) != 0; }
    void MarkShared() noexcept { word_ |= SharedBit; }

   private:
    static constexpr std::uintptr_t SharedBit = 1;

    NameIndexes& Get();
    void Release() noexcept;

    // The owned indexes (null until needed), tagged with `SharedBit`.
    std::uintptr_t word_ = 0;
  };

  bool HasClass(std::string_view prefix, std::string_view name) const;

  mutable IndexSlot indexes_;

  /// Gives the set a new empty class list with room for one name, in its arena when it has one.
  ClassList& StartClassList();
  /// The same on the heap, for a set outside any document.
  [[gnu::noinline]] ClassList* StartHeapClassList();

  template <class T>
  static std::string ToInvariantText(T value) {
    if constexpr (std::is_same_v<T, bool>) {
      return value ? "True" : "False";
    } else if constexpr (std::is_same_v<T, char>) {
      return std::string(1, value);
    } else {
      char buffer[64];
      auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
      return error == std::errc() ? std::string(buffer, end) : std::string();
    }
  }
};

/// The attribute set attached to a node.
class HtmlAttributesExtensions {
 public:
  HtmlAttributesExtensions() = delete;

  /// The data key of the attribute set (the `HtmlAttributes` type).
  static Syntax::DataKey Key() noexcept { return Syntax::TypeKey<HtmlAttributes>(); }

  /// The node's attribute set, or null. It may be a shared set: read it, change it only
  /// through `GetAttributes`.
  static HtmlAttributes* TryGetAttributes(const Syntax::MarkdownObject& node) {
    return node.GetData<HtmlAttributes>(Key());
  }

  /// The node's own attribute set, to change: a new empty one, made in `document` and attached,
  /// when it has none, and a copy of the shared set it points to, in its place, when it has one.
  static HtmlAttributes& GetAttributes(Syntax::MarkdownObject& node,
                                       Syntax::MarkdownDocument& document) {
    HtmlAttributes* attributes = TryGetAttributes(node);
    if (attributes != nullptr && !attributes->IsShared()) [[likely]] {
      return *attributes;
    }
    return AttachOwn(node, document, attributes);
  }

  /// Gives `node` the class `prefix` + `name` (unless it holds it). A node without a set shares
  /// the document's set of that class alone, so the nodes that hold only such a class cost no
  /// set each; a node with a set of its own gets the class there, as `AddClass` adds it.
  static void AddClass(Syntax::MarkdownObject& node, Syntax::MarkdownDocument& document,
                       std::string_view prefix, std::string_view name);

 private:
  // A new set for `node`, made in `document` and attached: a copy of `shared` when given.
  static HtmlAttributes& AttachOwn(Syntax::MarkdownObject& node, Syntax::MarkdownDocument& document,
                                   const HtmlAttributes* shared);
  struct SharedClass;
  struct SharedClassSets;
  // The document's shared set that holds just the class `prefix` + `name`, or null when it
  // keeps no more of them.
  static SharedClass* SharedClassSet(Syntax::MarkdownDocument& document, std::string_view prefix,
                                     std::string_view name);
};

}  // namespace Zarodor::Renderers::Html
