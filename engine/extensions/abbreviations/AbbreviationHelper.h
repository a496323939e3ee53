#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/syntax/Event.h"

namespace Zarodor::Syntax {
class MarkdownDocument;
}  // namespace Zarodor::Syntax

namespace Zarodor::Extensions::Abbreviations {

class Abbreviation;

/// A document's abbreviations by label (ordinal comparison).
struct AbbreviationDictionary {
  std::unordered_map<std::string, Abbreviation*> Items;
  /// The document's inline-phase begin subscription that installs the matching.
  Syntax::EventToken InlinesBeginSubscription = 0;
};

/// The abbreviations a document defines, kept in its attached data.
class AbbreviationHelper {
 public:
  AbbreviationHelper() = delete;

  /// Stores `abbr` under `label` (created on first use in the document), replacing an earlier
  /// one: the last definition of a label wins. Null arguments raise ArgumentNullException
  /// ("document", "abbr").
  static void AddAbbreviation(Syntax::MarkdownDocument* document, std::string_view label,
                              Abbreviation* abbr);

  /// The document's abbreviations, or null when it defines none.
  static AbbreviationDictionary* GetAbbreviations(const Syntax::MarkdownDocument* document);
};

}  // namespace Zarodor::Extensions::Abbreviations
