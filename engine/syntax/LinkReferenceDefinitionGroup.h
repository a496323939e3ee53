#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/syntax/ContainerBlock.h"

namespace Zarodor::Syntax {

class LinkReferenceDefinition;

/// All link reference definitions of a document: attached to the document as data and, in the
/// ordinary parse, also as a child block. Labels are looked up ignoring letter case and
/// non-spacing marks; the first definition of a label wins.
class LinkReferenceDefinitionGroup : public ContainerBlock {
 public:
  /// The stored kind of this class's nodes (see `NodeType`).
  static constexpr Syntax::NodeType ClassNodeType = Syntax::NodeType::LinkReferenceDefinitionGroup;

  /// Labels to definitions. Two labels are equal when an ICU collator (root locale, primary
  /// strength, canonical normalisation on) gives them the same sort key, so case and combining
  /// marks are ignored (a precomposed "é" equals "e" plus U+0301, and equals "e"), while white
  /// space and punctuation count. Primary strength alone would also merge full-width and
  /// half-width forms and hiragana with katakana; the key keeps those apart (see `MakeKey`).
  class LabelDictionary {
   public:
    /// The definition of `label`, or null.
    LinkReferenceDefinition* Find(std::string_view label) const;
    bool Contains(std::string_view label) const { return Find(label) != nullptr; }
    /// Enters `definition` under `label` unless an equal label is present; true when entered.
    bool TryAdd(std::string_view label, LinkReferenceDefinition* definition);
    int Count() const noexcept { return map_.Count(); }

    /// The comparison key of a label: the collation sort key, followed by a record of the
    /// width variants (wide, narrow) and kana (hiragana, katakana) among its characters, in
    /// order, when it has any.
    static std::string MakeKey(std::string_view label);

   private:
    // Text keys to definitions, open addressing with linear probing. Key bytes live in one
    // buffer and slots in one array, so a dictionary of many labels costs no allocation per
    // entry and a lookup touches few cache lines.
    class Table {
     public:
      LinkReferenceDefinition* const* Find(std::string_view key) const noexcept;
      /// Enters `key` unless present; true when entered.
      bool TryAdd(std::string_view key, LinkReferenceDefinition* value);
      void Clear() noexcept;
      int Count() const noexcept { return count_; }

     private:
      struct Slot {
        std::size_t hash = 0;
        std::size_t offset = 0;
        std::size_t length = 0;
        LinkReferenceDefinition* value = nullptr;
        bool used = false;
      };
      std::size_t Probe(std::string_view key, std::size_t hash) const noexcept;
      void Grow();

      std::vector<Slot> slots_;
      std::string keys_;
      int count_ = 0;
    };

    Table map_;
    // Answers of `Find` by label text exactly as written, null ones included. A document
    // refers to the same few labels again and again, and a collation key costs far more than a
    // hash lookup. Cleared whenever a label is entered. Like the rest of the tree, a dictionary
    // is not meant for concurrent calls.
    mutable Table answers_;
  };

  /// Without parser, empty, of the container kind.
  LinkReferenceDefinitionGroup();

  LabelDictionary Links;

  /// Appends `link` as a child (unless it is one already) and enters it under `label` when no
  /// equal label is there yet; an existing entry is never replaced. A null definition gives
  /// ArgumentNullException "link".
  void Set(std::string_view label, LinkReferenceDefinition* link);
};

}  // namespace Zarodor::Syntax
