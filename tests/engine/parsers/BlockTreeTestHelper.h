#pragma once

// Drives the CommonMark block parsers over a text through a BlockProcessor (no inline phase)
// and writes the resulting tree in a compact form the tests compare against:
//
//   p:text             paragraph (lines joined with \n)
//   h2:text            ATX heading; h2=:text for a setext heading
//   hr                 thematic break
//   quote[...]         block quote
//   ul-[...]           bullet list ('-' bullet); ol1.[...] ordered list; "start=N" and "loose"
//                      follow the bullet when they apply: ol1.start=3,loose[...]
//   li[...]            list item
//   code:text          indented code; fence`info:text for fenced code (the fence character)
//   html5:text         HTML block of the given kind
//   defs{a,b}          the document's definition group, by label
//   def:a              a definition placed in the tree (with trivia)
//
// Siblings are separated by a single space.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/helpers/LineReader.h"
#include "engine/helpers/OrderedList.h"
#include "engine/parsers/BlockParser.h"
#include "engine/parsers/BlockParserList.h"
#include "engine/parsers/BlockProcessor.h"
#include "engine/parsers/FencedCodeBlockParser.h"
#include "engine/parsers/HeadingBlockParser.h"
#include "engine/parsers/HtmlBlockParser.h"
#include "engine/parsers/IndentedCodeBlockParser.h"
#include "engine/parsers/ListBlockParser.h"
#include "engine/parsers/ParagraphBlockParser.h"
#include "engine/parsers/QuoteBlockParser.h"
#include "engine/parsers/ThematicBreakParser.h"
#include "engine/syntax/CodeBlock.h"
#include "engine/syntax/ContainerBlock.h"
#include "engine/syntax/FencedCodeBlock.h"
#include "engine/syntax/HeadingBlock.h"
#include "engine/syntax/HtmlBlock.h"
#include "engine/syntax/LeafBlock.h"
#include "engine/syntax/LinkReferenceDefinition.h"
#include "engine/syntax/LinkReferenceDefinitionGroup.h"
#include "engine/syntax/ListBlock.h"
#include "engine/syntax/MarkdownDocument.h"

namespace ZarodorTests {

/// One row of a structure table: a text and its tree in the compact form.
struct BlockCase {
  const char* Markdown;
  const char* Expected;
};

/// Names a row by its text, quoted and escaped.
inline void PrintTo(const BlockCase& c, std::ostream* out) {
  *out << testing::PrintToString(std::string_view(c.Markdown));
}

/// The default block parsers in pipeline order.
inline Zarodor::Helpers::OrderedList<Zarodor::Parsers::BlockParser> DefaultBlockParsers() {
  Zarodor::Helpers::OrderedList<Zarodor::Parsers::BlockParser> parsers;
  parsers.Add(std::make_unique<Zarodor::Parsers::ThematicBreakParser>());
  parsers.Add(std::make_unique<Zarodor::Parsers::HeadingBlockParser>());
  parsers.Add(std::make_unique<Zarodor::Parsers::QuoteBlockParser>());
  parsers.Add(std::make_unique<Zarodor::Parsers::ListBlockParser>());
  parsers.Add(std::make_unique<Zarodor::Parsers::HtmlBlockParser>());
  parsers.Add(std::make_unique<Zarodor::Parsers::FencedCodeBlockParser>());
  parsers.Add(std::make_unique<Zarodor::Parsers::IndentedCodeBlockParser>());
  auto paragraphs = std::make_unique<Zarodor::Parsers::ParagraphBlockParser>();
  paragraphs->ParseSetexHeadings = true;
  parsers.Add(std::move(paragraphs));
  return parsers;
}

/// A document parsed by the block phase only, with the parsers its blocks point to.
struct BlockParse {
  std::unique_ptr<Zarodor::Parsers::BlockParserList> Parsers;
  std::unique_ptr<Zarodor::Syntax::MarkdownDocument> Document;
};

inline BlockParse ParseBlocks(
    std::string_view markdown, bool trackTrivia = false,
    Zarodor::Helpers::OrderedList<Zarodor::Parsers::BlockParser> parsers = DefaultBlockParsers()) {
  BlockParse parse;
  parse.Parsers = std::make_unique<Zarodor::Parsers::BlockParserList>(std::move(parsers));
  parse.Document = std::make_unique<Zarodor::Syntax::MarkdownDocument>();
  const std::string_view text = parse.Document->SetSourceText(std::string(markdown));
  Zarodor::Parsers::BlockLineDriver processor(parse.Document.get(), parse.Parsers.get(), nullptr,
                                              trackTrivia);
  processor->Open(parse.Document.get());
  Zarodor::Helpers::LineReader reader(text);
  for (;;) {
    Zarodor::Helpers::StringSlice line = reader.ReadLine();
    if (line.Text.data() == nullptr) break;
    processor.ProcessLine(line);
  }
  processor.CloseAll(true);
  return parse;
}

inline std::string LinesText(const Zarodor::Syntax::LeafBlock& leaf) {
  std::string text;
  bool first = true;
  for (const Zarodor::Helpers::StringLine& line : leaf.Lines) {
    if (!first) text += "\\n";
    first = false;
    text += line.Slice.ToString();
  }
  return text;
}

inline std::string DumpBlock(const Zarodor::Syntax::Block& block);

inline std::string DumpChildren(const Zarodor::Syntax::ContainerBlock& container) {
  std::string text = "[";
  bool first = true;
  for (const Zarodor::Syntax::Block* child : container.Children()) {
    if (!first) text += ' ';
    first = false;
    text += DumpBlock(*child);
  }
  return text + "]";
}

inline std::string DumpBlock(const Zarodor::Syntax::Block& block) {
  using namespace Zarodor::Syntax;
  if (auto* heading = dynamic_cast<const HeadingBlock*>(&block)) {
    return "h" + std::to_string(heading->Level) + (heading->IsSetext ? "=" : "") + ":" +
           LinesText(*heading);
  }
  if (auto* fenced = dynamic_cast<const FencedCodeBlock*>(&block)) {
    return std::string("fence") + fenced->FencedChar + std::string(fenced->Info.value_or("")) +
           ":" + LinesText(*fenced);
  }
  if (auto* code = dynamic_cast<const CodeBlock*>(&block)) return "code:" + LinesText(*code);
  if (auto* html = dynamic_cast<const HtmlBlock*>(&block)) {
    return "html" + std::to_string(static_cast<int>(html->Type)) + ":" + LinesText(*html);
  }
  switch (block.GetNodeType()) {
    case NodeType::ParagraphBlock:
      return "p:" + LinesText(static_cast<const LeafBlock&>(block));
    case NodeType::ThematicBreakBlock:
      return "hr";
    case NodeType::BlankLineBlock:
      return "blank";
    case NodeType::LinkReferenceDefinition:
      return "def:" + std::string(static_cast<const LinkReferenceDefinition&>(block).Label);
    case NodeType::QuoteBlock:
      return "quote" + DumpChildren(static_cast<const ContainerBlock&>(block));
    case NodeType::ListItemBlock:
      return "li" + DumpChildren(static_cast<const ContainerBlock&>(block));
    case NodeType::ListBlock: {
      const auto& list = static_cast<const ListBlock&>(block);
      std::string text = list.IsOrdered ? "ol" : "ul";
      text += list.BulletType;
      if (list.IsOrdered) text += list.OrderedDelimiter;
      bool comma = false;
      if (list.OrderedStart && list.OrderedStart != list.DefaultOrderedStart) {
        text += "start=" + std::string(*list.OrderedStart);
        comma = true;
      }
      if (list.IsLoose) text += comma ? ",loose" : "loose";
      return text + DumpChildren(list);
    }
    case NodeType::LinkReferenceDefinitionGroup: {
      std::string text = "defs{";
      bool first = true;
      for (const Block* child : static_cast<const ContainerBlock&>(block).Children()) {
        if (!first) text += ',';
        first = false;
        text += std::string(static_cast<const LinkReferenceDefinition*>(child)->Label);
      }
      return text + "}";
    }
    default:
      break;
  }
  if (block.IsContainerBlock()) {
    return "container" + DumpChildren(static_cast<const ContainerBlock&>(block));
  }
  return "?";
}

/// The document's children in the compact form, without the outer brackets.
inline std::string DumpDocument(const Zarodor::Syntax::MarkdownDocument& document) {
  std::string text = DumpChildren(document);
  return text.substr(1, text.size() - 2);
}

inline std::string DumpBlocks(std::string_view markdown) {
  return DumpDocument(*ParseBlocks(markdown).Document);
}

}  // namespace ZarodorTests
