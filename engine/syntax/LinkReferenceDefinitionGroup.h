#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/helpers/Arena.h"
#include "engine/syntax/ContainerBlock.h"

namespace Zarodor::Syntax {

class LinkReferenceDefinition;

/// All link reference definitions of a document: attached to the document as data and, in the
/// ordinary parse, also as a child block. Labels are looked up under full Unicode case folding;
/// the first definition of a label wins.
class LinkReferenceDefinitionGroup : public ContainerBlock {
 public:
  /// The stored kind of this class's nodes (see `NodeType`).
  static constexpr Syntax::NodeType ClassNodeType = Syntax::NodeType::LinkReferenceDefinitionGroup;

  /// Labels to definitions. Two labels are equal when they are equal after full Unicode case
  /// folding ("ẞ" equals "ss", "ᾼ" equals "αι"), character by character: diacritics count ("é"
  /// is neither "e" nor "e" plus U+0301), and so do width ("Ａ" is not "A"), kana, white space and
  /// punctuation.
  ///
  /// The key of a label is its folding. An ASCII label folds to itself with 'A'-'Z' lowered, so it
  /// is looked up by folding its bytes on the fly (see `AsciiLabelKey`) among the labels whose
  /// keys are ASCII, without ICU. A label beyond ASCII is folded by ICU; its key may still be
  /// ASCII ("K", KELVIN SIGN, folds to "k"; "ﬁ" to "fi"), and then it joins the ASCII ones, or
  /// else it can equal no ASCII label and is kept with the other keys beyond ASCII. Not
  /// copyable: its tables live in an arena, the document's when it is given one.
  class LabelDictionary {
   public:
    LabelDictionary() = default;
    LabelDictionary(const LabelDictionary&) = delete;
    LabelDictionary& operator=(const LabelDictionary&) = delete;

    /// The definition of `label`, or null.
    LinkReferenceDefinition* Find(std::string_view label) const;
    bool Contains(std::string_view label) const { return Find(label) != nullptr; }
    /// Enters `definition` under `label` unless an equal label is present; true when entered.
    bool TryAdd(std::string_view label, LinkReferenceDefinition* definition);
    int Count() const noexcept { return count_; }

    /// True while every entered label is ASCII.
    bool UsesAsciiKeys() const noexcept { return asciiOnly_; }

    /// Takes the storage of entries made from now on from `arena`, which must outlive the
    /// dictionary. Without one, the dictionary makes an arena of its own.
    void UseArena(Helpers::Arena& arena) noexcept { arena_ = &arena; }

    /// The comparison key of a label: its full case folding, in UTF-8.
    static std::string MakeKey(std::string_view label);

   private:
    // Keys to definitions, open addressing with linear probing. Slots and key bytes come from an
    // arena, so a dictionary of many labels costs no allocation per entry and a lookup touches
    // few cache lines. A table of folded keys holds ASCII-folded labels and is searched with
    // labels as written.
    class Table {
     public:
      enum class KeyForm { Exact, AsciiFolded };
      explicit Table(KeyForm form) noexcept : form_(form) {}

      LinkReferenceDefinition* const* Find(std::string_view key) const noexcept;
      /// Enters `key` unless present; true when entered.
      bool TryAdd(std::string_view key, LinkReferenceDefinition* value, Helpers::Arena& arena);
      /// Empties the table; a small slot array is kept for reuse.
      void Clear() noexcept;
      int Count() const noexcept { return count_; }
      /// Calls `visit(key, value)` for every entry, in no particular order.
      template <class Visit>
      void ForEach(Visit visit) const {
        for (std::uint32_t i = 0; i < capacity_; ++i) {
          if (slots_[i].key != nullptr) {
            visit(std::string_view(slots_[i].key, slots_[i].length), slots_[i].value);
          }
        }
      }

     private:
      struct Slot {
        const char* key;  // null while the slot is free
        LinkReferenceDefinition* value;
        std::uint32_t length;
        std::uint32_t hash;
      };
      std::uint32_t Hash(std::string_view key) const noexcept;
      bool KeyEquals(const Slot& slot, std::string_view key, std::uint32_t hash) const noexcept;
      std::uint32_t Probe(std::string_view key, std::uint32_t hash) const noexcept;
      void Grow(Helpers::Arena& arena);

      Slot* slots_ = nullptr;
      std::uint32_t capacity_ = 0;
      int count_ = 0;
      KeyForm form_;
    };

    Helpers::Arena& Storage() const;

    // Entries whose keys are ASCII, stored folded and searched with ASCII labels as written.
    Table folded_{Table::KeyForm::AsciiFolded};
    // Entries whose keys go beyond ASCII, by key.
    Table keyed_{Table::KeyForm::Exact};
    // Answers of lookups of labels beyond ASCII by label text exactly as written, null ones
    // included. A document refers to the same few labels again and again, and case folding
    // beyond ASCII costs more than a hash lookup. Cleared whenever a label is entered. Like the
    // rest of the tree, a dictionary is not meant for concurrent calls.
    mutable Table answers_{Table::KeyForm::Exact};
    bool asciiOnly_ = true;
    int count_ = 0;
    mutable Helpers::Arena* arena_ = nullptr;
    mutable std::unique_ptr<Helpers::Arena> ownArena_;
  };

  /// Without parser, empty, of the container kind.
  LinkReferenceDefinitionGroup();

  LabelDictionary Links;

  /// Told by the arena the group lives in (the document's): the label tables take their storage
  /// from it too.
  void PlacedInArena(Helpers::Arena& arena) noexcept {
    ContainerBlock::PlacedInArena(arena);
    Links.UseArena(arena);
  }

  /// Appends `link` as a child (unless it is one already) and enters it under `label` when no
  /// equal label is there yet; an existing entry is never replaced. A null definition gives
  /// ArgumentNullException "link".
  void Set(std::string_view label, LinkReferenceDefinition* link);
  /// Enters `link` under `label` when no equal label is there yet, and only then appends it as a
  /// child; true when entered. `link` must not be a child yet. A null definition gives
  /// ArgumentNullException "link".
  bool TrySet(std::string_view label, LinkReferenceDefinition* link);
};

}  // namespace Zarodor::Syntax
