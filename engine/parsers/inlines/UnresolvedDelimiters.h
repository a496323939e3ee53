#pragma once

#include "engine/syntax/inlines/Inline.h"

namespace Zarodor::Syntax {
class MarkdownDocument;
}  // namespace Zarodor::Syntax

namespace Zarodor::Parsers::Inlines {

/// Delimiters that no post-inline processor resolved (a "[" never closed, a run no processor
/// consumed) are open containers nested in each other: a paragraph with a few hundred of them
/// would be as deep as a few hundred nested elements. Once a leaf is finished they stand for
/// nothing but their text, so they are flattened out of the tree.
class UnresolvedDelimiters {
 public:
  UnresolvedDelimiters() = delete;

  /// Whether the inline is a `DelimiterInline` (of any kind).
  static bool IsDelimiter(const Syntax::Inlines::Inline& inl) noexcept {
    switch (inl.GetNodeType()) {
      case Syntax::NodeType::DelimiterInline:
      case Syntax::NodeType::EmphasisDelimiterInline:
      case Syntax::NodeType::LinkDelimiterInline:
        return true;
      default:
        return false;
    }
  }

  /// Replaces every delimiter inline below `root` (at any depth) by a literal of its text,
  /// followed by its former children, in place. The HTML the tree renders to does not change.
  /// The walk needs no recursion and visits each node once.
  static void ReplaceByLiterals(Syntax::MarkdownDocument& document,
                                Syntax::Inlines::ContainerInline& root);
};

}  // namespace Zarodor::Parsers::Inlines
