#pragma once

#include <cstdint>

namespace Zarodor::Syntax {

/// A small tag for hot-path dispatch (renderers switch on it instead of testing types).
///
/// Each core node class writes its own tag in its constructor, after its base classes did, so a
/// node reports the nearest core class it is made from: an extension class derived from
/// `ParagraphBlock` reports `ParagraphBlock` unless its constructor calls `SetNodeType`. This is
/// the answer a renderer holding only the core object renderers needs (they accept subclasses);
/// code that must tell an extension subclass from its core base uses the dynamic type (cached by
/// std::type_index).
enum class NodeType : std::uint8_t {
  Other = 0,  // a class outside the core set that set no tag of its own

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
