#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/syntax/ContainerBlock.h"

namespace Zarodor::Syntax {

class LinkReferenceDefinition;

/// All link reference definitions of a document: attached to the document as data and, in the
/// ordinary parse, also as a child block. Labels are looked up ignoring letter case and
/// non-spacing marks; the first definition of a label wins.
class LinkReferenceDefinitionGroup : public ContainerBlock {
 public:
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
    int Count() const noexcept { return static_cast<int>(map_.size()); }

    /// The comparison key of a label: the collation sort key, followed by a record of the
    /// width variants (wide, narrow) and kana (hiragana, katakana) among its characters, in
    /// order, when it has any.
    static std::string MakeKey(std::string_view label);

   private:
    // Hashes std::string and std::string_view alike, so lookups need no temporary string.
    struct TextHash {
      using is_transparent = void;
      std::size_t operator()(std::string_view text) const noexcept {
        return std::hash<std::string_view>{}(text);
      }
    };

    std::unordered_map<std::string, LinkReferenceDefinition*> map_;
    // Answers of `Find` by label text exactly as written, null ones included. A document
    // refers to the same few labels again and again, and a collation key costs far more than a
    // hash lookup. Cleared whenever a label is entered. Like the rest of the tree, a dictionary
    // is not meant for concurrent calls.
    mutable std::unordered_map<std::string, LinkReferenceDefinition*, TextHash, std::equal_to<>>
        answers_;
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
