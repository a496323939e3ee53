#include "engine/extensions/abbreviations/AbbreviationHelper.h"

#include <algorithm>
#include <functional>

#include "engine/extensions/abbreviations/Abbreviation.h"
#include "engine/helpers/ThrowHelper.h"
#include "engine/syntax/MarkdownDocument.h"

namespace Zarodor::Extensions::Abbreviations {

namespace {
Syntax::DataKey DocumentKey() noexcept { return Syntax::TypeKey<Abbreviation>(); }
}  // namespace

std::size_t AbbreviationDictionary::SlotOf(std::string_view label) const noexcept {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = std::hash<std::string_view>{}(label)&mask;; slot = (slot + 1) & mask) {
    const std::uint32_t entry = slots_[slot];
    if (entry == 0 || entries_[entry - 1].Label == label) return slot;
  }
}

void AbbreviationDictionary::Rehash(std::size_t slotCount) {
  slots_.assign(slotCount, 0);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    slots_[SlotOf(entries_[i].Label)] = static_cast<std::uint32_t>(i + 1);
  }
}

void AbbreviationDictionary::Set(std::string_view label, Abbreviation* abbreviation) {
  if (2 * (entries_.size() + 1) > slots_.size())
    Rehash(std::max<std::size_t>(16, 2 * slots_.size()));
  const std::size_t slot = SlotOf(label);
  if (slots_[slot] != 0) {
    entries_[slots_[slot] - 1].Value = abbreviation;
    return;
  }
  entries_.push_back(Entry{label, abbreviation});
  slots_[slot] = static_cast<std::uint32_t>(entries_.size());
}

Abbreviation* AbbreviationDictionary::Find(std::string_view label) const noexcept {
  if (slots_.empty()) return nullptr;
  const std::uint32_t entry = slots_[SlotOf(label)];
  return entry == 0 ? nullptr : entries_[entry - 1].Value;
}

void AbbreviationDictionary::SortByLabel() {
  std::sort(entries_.begin(), entries_.end(),
            [](const Entry& a, const Entry& b) { return a.Label < b.Label; });
  entries_.shrink_to_fit();
  Rehash(slots_.size());
}

void AbbreviationHelper::AddAbbreviation(Syntax::MarkdownDocument* document, std::string_view label,
                                         Abbreviation* abbr) {
  if (document == nullptr) Helpers::ThrowHelper::ArgumentNullException("document");
  if (abbr == nullptr) Helpers::ThrowHelper::ArgumentNullException("abbr");
  AbbreviationDictionary* dictionary = GetAbbreviations(document);
  if (dictionary == nullptr) {
    dictionary = document->New<AbbreviationDictionary>();
    document->SetData(DocumentKey(), dictionary);
  }
  const bool ownLabel = label.data() == abbr->Label.data() && label.size() == abbr->Label.size();
  dictionary->Set(ownLabel ? label : document->CopyString(label), abbr);
}

AbbreviationDictionary* AbbreviationHelper::GetAbbreviations(
    const Syntax::MarkdownDocument* document) {
  if (document == nullptr) return nullptr;
  return document->GetData<AbbreviationDictionary>(DocumentKey());
}

}  // namespace Zarodor::Extensions::Abbreviations
