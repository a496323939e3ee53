/*
 * Keeps a document's definition group as data under a type key. Only GetLinkReferenceDefinitions
 * creates it; the two const lookups also work without one and report a label they cannot find to
 * the document.
 */
#include "engine/syntax/LinkReferenceDefinitionExtensions.h"

namespace Zarodor::Syntax {

LinkReferenceDefinitionGroup& LinkReferenceDefinitionExtensions::GetLinkReferenceDefinitions(
    MarkdownDocument& document, bool addGroup) {
  // An existing group returns here, so addGroup counts only on the call that creates it: a later
  // true appends nothing.
  if (auto* group = document.GetData<LinkReferenceDefinitionGroup>(DocumentKey())) return *group;
  auto* group = document.New<LinkReferenceDefinitionGroup>();
  document.SetData(DocumentKey(), group);
  if (addGroup) document.Add(group);
  return *group;
}

bool LinkReferenceDefinitionExtensions::ContainsLinkReferenceDefinition(
    const MarkdownDocument& document, std::string_view label) {
  const auto* group = document.GetData<LinkReferenceDefinitionGroup>(DocumentKey());
  if (group != nullptr && group->Links.Contains(label)) return true;
  document.NoteMissedDefinitionLookup(label);
  return false;
}

bool LinkReferenceDefinitionExtensions::TryGetLinkReferenceDefinition(
    const MarkdownDocument& document, std::string_view label,
    LinkReferenceDefinition*& definition) {
  const auto* group = document.GetData<LinkReferenceDefinitionGroup>(DocumentKey());
  // Assigned on both paths, so a miss leaves null rather than the caller's old pointer.
  definition = group == nullptr ? nullptr : group->Links.Find(label);
  if (definition == nullptr) document.NoteMissedDefinitionLookup(label);
  return definition != nullptr;
}

}  // namespace Zarodor::Syntax
