#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/helpers/StringSlice.h"
#include "engine/syntax/Event.h"
#include "engine/syntax/SourceSpan.h"

namespace Zarodor::Parsers {
class BlockParser;
}  // namespace Zarodor::Parsers

namespace Zarodor::Syntax {
class MarkdownDocument;
}  // namespace Zarodor::Syntax

namespace Zarodor::Extensions::Abbreviations {

class Abbreviation;

/// A document's abbreviations by label (ordinal comparison); the last definition of a label
/// wins.
///
/// A definition line costs one `Definition` in the document's arena and a pointer here: its
/// `Abbreviation` block is made the first time it is asked for (`AbbreviationOf`, `Find`), so
/// a document with many definitions and few uses holds few blocks. The definitions are kept in
/// the order they came and sorted by label when first asked for by label; a later one joins
/// them at the next such request.
class AbbreviationDictionary {
 public:
  /// One stored label: an abbreviation given by the caller, or the parts of a definition line
  /// its abbreviation is made from.
  struct Definition {
    /// A view of memory that lives as long as the document (the source, or its arena).
    std::string_view Label;
    Abbreviation* Value = nullptr;
    Helpers::StringSlice Text;
    Syntax::SourceSpan LabelSpan;
    int Start = 0;
    int Line = 0;
    int Column = 0;
  };

  explicit AbbreviationDictionary(Syntax::MarkdownDocument& document) noexcept
      : document_(document) {}

  /// Stores `abbreviation` under `label` (which must live as long as the document).
  void Add(std::string_view label, Abbreviation* abbreviation);
  /// Stores a definition line of `parser`; its abbreviation is made when first needed.
  void Define(Parsers::BlockParser* parser, const Definition& definition);

  /// The abbreviation of `label`, or null.
  Abbreviation* Find(std::string_view label);
  /// The number of labels.
  std::size_t Count() { return ByLabel().size(); }
  /// One definition per label, the last one, ordered by label (byte order).
  std::span<Definition* const> ByLabel();
  /// The definition's abbreviation, made in the document's arena on first use.
  Abbreviation* AbbreviationOf(Definition& definition);
  /// Changes with every definition stored.
  std::uint32_t Version() const noexcept { return version_; }

  /// The document's inline-phase begin subscription that installs the matching.
  Syntax::EventToken InlinesBeginSubscription = 0;

 private:
  void Append(Definition* definition);

  Syntax::MarkdownDocument& document_;
  Parsers::BlockParser* parser_ = nullptr;
  // In the order they came, then sorted and one per label up to `sorted_`.
  std::vector<Definition*> definitions_;
  std::size_t sorted_ = 0;
  std::uint32_t version_ = 0;
};

/// The abbreviations a document defines, kept in its attached data.
class AbbreviationHelper {
 public:
  AbbreviationHelper() = delete;

  /// Stores `abbr` under `label`, replacing an earlier one: the last definition of a label wins.
  /// A label that is not a view of `abbr`'s own label is copied to the document's arena. Null
  /// arguments raise ArgumentNullException ("document", "abbr").
  static void AddAbbreviation(Syntax::MarkdownDocument* document, std::string_view label,
                              Abbreviation* abbr);

  /// The document's abbreviations, or null when it defines none.
  static AbbreviationDictionary* GetAbbreviations(const Syntax::MarkdownDocument* document);
  /// The document's abbreviations, created (empty) on first use.
  static AbbreviationDictionary& GetOrCreateAbbreviations(Syntax::MarkdownDocument& document);
};

}  // namespace Zarodor::Extensions::Abbreviations
