#include "engine/extensions/abbreviations/AbbreviationHelper.h"

#include "engine/extensions/abbreviations/Abbreviation.h"
#include "engine/helpers/ThrowHelper.h"
#include "engine/syntax/MarkdownDocument.h"

namespace Zarodor::Extensions::Abbreviations {

namespace {
Syntax::DataKey DocumentKey() noexcept { return Syntax::TypeKey<Abbreviation>(); }
}  // namespace

void AbbreviationHelper::AddAbbreviation(Syntax::MarkdownDocument* document, std::string_view label,
                                         Abbreviation* abbr) {
  if (document == nullptr) Helpers::ThrowHelper::ArgumentNullException("document");
  if (abbr == nullptr) Helpers::ThrowHelper::ArgumentNullException("abbr");
  AbbreviationDictionary* dictionary = GetAbbreviations(document);
  if (dictionary == nullptr) {
    dictionary = document->New<AbbreviationDictionary>();
    document->SetData(DocumentKey(), dictionary);
  }
  dictionary->Items.insert_or_assign(std::string(label), abbr);
}

AbbreviationDictionary* AbbreviationHelper::GetAbbreviations(
    const Syntax::MarkdownDocument* document) {
  if (document == nullptr) return nullptr;
  return document->GetData<AbbreviationDictionary>(DocumentKey());
}

}  // namespace Zarodor::Extensions::Abbreviations
