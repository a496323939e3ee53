/*
 * Keeps a document's definitions in one dictionary attached to the document's data, with
 * definitions and blocks made in its arena. Storing appends a pointer and raises the version; a
 * request by label sorts what was added since the last one. A block, once built, is kept in its
 * definition, so later requests get the same one. A span from `ByLabel` is good until the next
 * definition is stored, which the version reveals.
 */
#include "engine/extensions/abbreviations/AbbreviationHelper.h"

#include <algorithm>
#include <type_traits>

#include "engine/extensions/abbreviations/Abbreviation.h"
#include "engine/helpers/SizeIs.h"
#include "engine/helpers/ThrowHelper.h"
#include "engine/syntax/MarkdownDocument.h"

namespace Zarodor::Extensions::Abbreviations {

namespace {
// The key is the type `Abbreviation`, though the value under it is the dictionary: reading and
// storing must both use it.
Syntax::DataKey DocumentKey() noexcept { return Syntax::TypeKey<Abbreviation>(); }
}  // namespace

// Definitions are many: they must cost the arena no destructor record.
static_assert(std::is_trivially_destructible_v<AbbreviationDictionary::Definition>);
static_assert(Helpers::SizeIs<sizeof(AbbreviationDictionary::Definition), 72>());

void AbbreviationDictionary::Append(Definition* definition) {
  definitions_.push_back(definition);
  ++version_;
}

void AbbreviationDictionary::Add(std::string_view label, Abbreviation* abbreviation) {
  auto* definition = document_.New<Definition>();
  definition->Label = label;
  definition->Value = abbreviation;
  Append(definition);
}

void AbbreviationDictionary::Define(Parsers::BlockParser* parser, const Definition& definition) {
  if (parser_ == nullptr) parser_ = parser;
  Append(document_.New<Definition>(definition));
}

std::span<AbbreviationDictionary::Definition* const> AbbreviationDictionary::ByLabel() {
  // Appending makes the list longer than `sorted_`, so the sizes differ exactly when something is
  // unsorted. Stored as B, A, B, the list becomes A and the later B, and `sorted_` is 2; one more
  // definition makes 3 and sorts again.
  if (sorted_ != definitions_.size()) {
    // Stable: of equal labels the one stored last comes last, and stays.
    std::stable_sort(definitions_.begin(), definitions_.end(),
                     [](const Definition* a, const Definition* b) { return a->Label < b->Label; });
    auto kept = definitions_.begin();
    for (auto it = definitions_.begin(); it != definitions_.end(); ++it) {
      if (std::next(it) != definitions_.end() && (*std::next(it))->Label == (*it)->Label) continue;
      *kept++ = *it;
    }
    definitions_.erase(kept, definitions_.end());
    definitions_.shrink_to_fit();
    sorted_ = definitions_.size();
  }
  return definitions_;
}

Abbreviation* AbbreviationDictionary::Find(std::string_view label) {
  const auto labels = ByLabel();
  const auto it = std::lower_bound(
      labels.begin(), labels.end(), label,
      [](const Definition* definition, std::string_view key) { return definition->Label < key; });
  // The search stops at the first label not less than the key, which may be another one: among CSS
  // and HTML, DOM lands on HTML.
  if (it == labels.end() || (*it)->Label != label) return nullptr;
  return AbbreviationOf(**it);
}

Abbreviation* AbbreviationDictionary::AbbreviationOf(Definition& definition) {
  if (definition.Value != nullptr) return definition.Value;
  auto* abbreviation = document_.New<Abbreviation>(parser_);
  abbreviation->Label = definition.Label;
  abbreviation->Text = definition.Text;
  abbreviation->LabelSpan = definition.LabelSpan;
  const Helpers::StringSlice& text = definition.Text;
  // Span ends are inclusive. An empty text has no last character, so the span ends just before its
  // start: a start of 5 gives 4.
  abbreviation->Span =
      Syntax::SourceSpan(definition.Start, text.IsEmpty() ? text.Start - 1 : text.End);
  abbreviation->SetLine(definition.Line);
  abbreviation->SetColumn(definition.Column);
  definition.Value = abbreviation;
  return abbreviation;
}

void AbbreviationHelper::AddAbbreviation(Syntax::MarkdownDocument* document, std::string_view label,
                                         Abbreviation* abbr) {
  if (document == nullptr) Helpers::ThrowHelper::ArgumentNullException("document");
  if (abbr == nullptr) Helpers::ThrowHelper::ArgumentNullException("abbr");
  // Compares addresses, not characters: an equal label in other memory may not outlive the call,
  // so it is copied.
  const bool ownLabel = label.data() == abbr->Label.data() && label.size() == abbr->Label.size();
  GetOrCreateAbbreviations(*document).Add(ownLabel ? label : document->CopyString(label), abbr);
}

AbbreviationDictionary* AbbreviationHelper::GetAbbreviations(
    const Syntax::MarkdownDocument* document) {
  if (document == nullptr) return nullptr;
  return document->GetData<AbbreviationDictionary>(DocumentKey());
}

AbbreviationDictionary& AbbreviationHelper::GetOrCreateAbbreviations(
    Syntax::MarkdownDocument& document) {
  AbbreviationDictionary* dictionary = GetAbbreviations(&document);
  if (dictionary == nullptr) {
    dictionary = document.New<AbbreviationDictionary>(document);
    document.SetData(DocumentKey(), dictionary);
  }
  return *dictionary;
}

}  // namespace Zarodor::Extensions::Abbreviations
