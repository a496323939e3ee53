#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/syntax/Event.h"

namespace Zarodor::Syntax {
class MarkdownDocument;
}  // namespace Zarodor::Syntax

namespace Zarodor::Extensions::Abbreviations {

class Abbreviation;

/// A document's abbreviations by label (ordinal comparison): one entry per label, a later
/// definition replacing the abbreviation of an earlier one in place. The labels are views of
/// memory that outlives the dictionary (the source or the document's arena). A definition costs
/// its entry and a slot or two of the index.
class AbbreviationDictionary {
 public:
  struct Entry {
    std::string_view Label;
    Abbreviation* Value;
  };

  /// Stores `abbreviation` under `label`, or replaces the one stored there.
  void Set(std::string_view label, Abbreviation* abbreviation);
  /// The abbreviation stored under `label`, or null.
  Abbreviation* Find(std::string_view label) const noexcept;
  std::size_t Count() const noexcept { return entries_.size(); }
  /// The entries, in the order of their labels' first definitions unless `SortByLabel` ran.
  std::span<const Entry> Entries() const noexcept { return entries_; }
  /// Orders the entries by label (byte order) and gives their spare room back; entries stored
  /// later are appended after them.
  void SortByLabel();

  /// The document's inline-phase begin subscription that installs the matching.
  Syntax::EventToken InlinesBeginSubscription = 0;

 private:
  // Slots of the open-addressing index: an entry's position plus one, 0 for a free slot.
  std::size_t SlotOf(std::string_view label) const noexcept;
  void Rehash(std::size_t slotCount);

  std::vector<Entry> entries_;
  // A power of two, at least twice the entry count.
  std::vector<std::uint32_t> slots_;
};

/// The abbreviations a document defines, kept in its attached data.
class AbbreviationHelper {
 public:
  AbbreviationHelper() = delete;

  /// Stores `abbr` under `label` (the dictionary is created on first use in the document),
  /// replacing an earlier one: the last definition of a label wins. A label that is not a view
  /// of `abbr`'s own label is copied to the document's arena. Null arguments raise
  /// ArgumentNullException ("document", "abbr").
  static void AddAbbreviation(Syntax::MarkdownDocument* document, std::string_view label,
                              Abbreviation* abbr);

  /// The document's abbreviations, or null when it defines none.
  static AbbreviationDictionary* GetAbbreviations(const Syntax::MarkdownDocument* document);
};

}  // namespace Zarodor::Extensions::Abbreviations
