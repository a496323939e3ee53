#pragma once

#include <string_view>

#include "engine/syntax/LinkReferenceDefinition.h"
#include "engine/syntax/LinkReferenceDefinitionGroup.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/MarkdownObject.h"

namespace Zarodor::Syntax {

/// The document's link reference definitions.
class LinkReferenceDefinitionExtensions {
 public:
  LinkReferenceDefinitionExtensions() = delete;

  /// The data key of the group on the document (the group type).
  static DataKey DocumentKey() noexcept { return TypeKey<LinkReferenceDefinitionGroup>(); }

  /// The document's group; created on first use (in the document), stored as its data and, when
  /// `addGroup` is set, appended to it as a child block.
  static LinkReferenceDefinitionGroup& GetLinkReferenceDefinitions(MarkdownDocument& document,
                                                                   bool addGroup);

  /// Whether the document defines `label`; false when it has no group.
  static bool ContainsLinkReferenceDefinition(const MarkdownDocument& document,
                                              std::string_view label);

  /// The definition of `label` (null and false when the document has no group or no entry);
  /// creates nothing.
  static bool TryGetLinkReferenceDefinition(const MarkdownDocument& document,
                                            std::string_view label,
                                            LinkReferenceDefinition*& definition);
};

}  // namespace Zarodor::Syntax
