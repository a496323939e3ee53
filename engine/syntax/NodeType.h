#pragma once

#include <cstdint>

namespace Zarodor::Syntax {

/// The stored kind of a node: which core class it is made from. Whether a node is of a core
/// class is asked through it (`node.GetNodeType() == NodeType::QuoteBlock`), not by a type test.
///
/// Each core node class writes its own value (its `ClassNodeType`) in its constructor, after its
/// base classes did. Classes of extension families never set it: they report the nearest core
/// class they are built on, so a family's class derived from `QuoteBlock` counts as a quote
/// wherever the core asks for a quote or a class built on one, and one derived straight from
/// `LeafBlock` reports `LeafBlock`. Family types themselves are asked with the cached type test
/// (`Syntax::Is<T>`), and the few places that need exactly a core class, not a class built on it,
/// use `Syntax::IsExactly<T>` (engine/syntax/TypeTest.h).
enum class NodeType : std::uint8_t {
  // Blocks.
  Block,
  ContainerBlock,
  LeafBlock,
  MarkdownDocument,
  ParagraphBlock,
  HeadingBlock,
  ThematicBreakBlock,
  QuoteBlock,
  ListBlock,
  ListItemBlock,
  CodeBlock,
  FencedCodeBlock,
  HtmlBlock,
  EmptyBlock,
  BlankLineBlock,
  LinkReferenceDefinition,
  LinkReferenceDefinitionGroup,

  // Inlines.
  Inline,
  LeafInline,
  ContainerInline,
  LiteralInline,
  AutolinkInline,
  CodeInline,
  HtmlEntityInline,
  HtmlInline,
  LineBreakInline,
  EmphasisInline,
  LinkInline,
  DelimiterInline,
  EmphasisDelimiterInline,
  LinkDelimiterInline,
};

}  // namespace Zarodor::Syntax
