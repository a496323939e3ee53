#include "engine/parsers/inlines/UnresolvedDelimiters.h"

#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/inlines/ContainerInline.h"
#include "engine/syntax/inlines/DelimiterInline.h"

namespace Zarodor::Parsers::Inlines {

using Syntax::Inlines::ContainerInline;
using Syntax::Inlines::DelimiterInline;
using Syntax::Inlines::Inline;

void UnresolvedDelimiters::ReplaceByLiterals(Syntax::MarkdownDocument& document,
                                             ContainerInline& root) {
  Inline* node = root.FirstChild();
  while (node != nullptr) {
    if (node->IsContainerInline() && IsDelimiter(*node)) {
      auto* delimiter = static_cast<DelimiterInline*>(node);
      Inline* firstChild = delimiter->FirstChild();
      Inline* replaced = delimiter->ReplaceByLiteral(document);
      if (firstChild != nullptr) {
        node = firstChild;  // the former children now follow the literal: go on with them
        continue;
      }
      node = replaced;  // the literal itself
    } else if (node->IsContainerInline()) {
      if (Inline* child = static_cast<ContainerInline*>(node)->FirstChild()) {
        node = child;
        continue;
      }
    }
    // Next in document order: the next sibling, else that of the nearest ancestor below root.
    while (node != nullptr && node->NextSibling() == nullptr) {
      ContainerInline* parent = node->Parent();
      node = parent == &root ? nullptr : parent;
    }
    if (node != nullptr) node = node->NextSibling();
  }
}

}  // namespace Zarodor::Parsers::Inlines
